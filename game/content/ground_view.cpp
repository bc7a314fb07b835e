/*
 * Paints a gradient of earth with a two-strip edge along its top, then stones and tufts spaced by
 * world x, all placed from GroundY through the draw context.
 */
#include "game/content/ground_view.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"

#include <cmath>

namespace Valdrin::Content {

using Engine::Vec2;

void GroundView::Draw(const Engine::DrawContext& ctx) {
    const auto& pal = Engine::Palette::Default();
    auto& canvas = ctx.Paint;
    const float w = static_cast<float>(ctx.View.PixelWidth());
    const float h = static_cast<float>(ctx.View.PixelHeight());
    const float top = ctx.ToScreen({0, GroundY}).y;
    // A ground line at or below the bottom edge draws nothing, which also keeps the gradient
    // height of h - top + 1 above zero.
    if (top >= h) return;
    canvas.FillVerticalGradient(0, top, w, h - top + 1, pal.Ground, pal.Ground.Darker(0.35f));
    const float lip = std::max(3.0f, ctx.Pixels(0.45f));
    canvas.FillRect(0, top - lip * 0.5f, w, lip, pal.GroundEdge);
    canvas.FillRect(0, top + lip * 0.5f, w, std::max(1.0f, lip * 0.25f), pal.GroundEdge.Darker(0.3f));

    // Stones and tufts at fixed world spots, so they stay put when the window changes shape.
    const float halfWidth = ctx.View.VisibleWidth() / 2 + 2;
    // Steps fall on multiples of 5 whatever the width: a visible width of 48 gives halfWidth 26
    // and x from -30 to 25. Offsets and sizes depend on x alone, so each spot looks the same every
    // frame.
    for (float x = -std::ceil(halfWidth / 5) * 5; x < halfWidth; x += 5) {
        float jitter = std::sin(x * 12.9898f) * 1.7f;
        Vec2 stone = ctx.ToScreen({x + jitter, GroundY - 1.6f - std::fabs(std::sin(x * 3.1f)) * 2.5f});
        float r = ctx.Pixels(0.25f + 0.2f * std::fabs(std::sin(x * 7.7f)));
        canvas.FillCircle(stone, r, pal.Ground.Lighter(0.12f));
        Vec2 tuft = ctx.ToScreen({x + jitter * 0.5f + 2.5f, GroundY});
        float t = ctx.Pixels(0.35f);
        _tufts = {{tuft.x - t, tuft.y}, {tuft.x - t * 0.4f, tuft.y - t * 1.6f}, {tuft.x, tuft.y - t * 0.5f},
                  {tuft.x + t * 0.5f, tuft.y - t * 1.8f}, {tuft.x + t, tuft.y}};
        canvas.FillPolygon(_tufts, pal.GroundEdge.Lighter(0.1f));
    }
}

} // namespace Valdrin::Content
