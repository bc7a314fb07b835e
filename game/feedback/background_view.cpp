/*
 * Paints the picture back to front: sky, sun, far hills, then near hills, each covering what came
 * before. Positions are kept in world units and turned into pixels at every draw, so the scene
 * follows the camera's place and size.
 */
#include "game/feedback/background_view.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"

#include <cmath>

namespace Valdrin::Misc {

using Engine::Vec2;

void BackgroundView::Draw(const Engine::DrawContext& ctx) {
    auto& canvas = ctx.Paint;
    const float w = static_cast<float>(ctx.View.PixelWidth());
    const float h = static_cast<float>(ctx.View.PixelHeight());
    // Clamped so the gradient's height stays within the view when the ground line is off screen.
    const float horizon = Engine::Clamp(ctx.ToScreen({0, GroundY}).y, 0.f, h);
    canvas.FillVerticalGradient(0, 0, w, horizon + 2, _picture.SkyTop, _picture.SkyBottom);

    Vec2 sun = ctx.ToScreen(_picture.SunPosition);
    float sunR = ctx.Pixels(_picture.SunRadius);
    canvas.FillCircle(sun, sunR * 1.6f, _picture.Sun.WithAlpha(40));
    canvas.FillCircle(sun, sunR * 1.25f, _picture.Sun.WithAlpha(70));
    canvas.FillCircle(sun, sunR, _picture.Sun);

    DrawHills(ctx, _picture.FarHillsHeight, 0.7f, _picture.FarHills);
    DrawHills(ctx, _picture.NearHillsHeight, 2.3f, _picture.NearHills);
}

void BackgroundView::DrawHills(const Engine::DrawContext& ctx, float height, float phase, Engine::Color color) {
    // Hills are a sum of slow waves over the whole visible width, closed down to the ground.
    const Engine::Camera& cam = ctx.View;
    // One extra world unit on each side keeps the polygon's ends out of sight.
    const float halfWidth = cam.VisibleWidth() / 2 + 1;
    const float cx = cam.GetTransform().Position().x;
    const int samples = 48;
    // The buffer is reused between bands. Points run bottom right, bottom left, then along the
    // crest from left to right, which closes the outline.
    _points.clear();
    _points.push_back(ctx.ToScreen({cx + halfWidth, GroundY - 1}));
    _points.push_back(ctx.ToScreen({cx - halfWidth, GroundY - 1}));
    const float rough = _picture.Roughness;
    for (int i = 0; i <= samples; ++i) {
        float x = cx - halfWidth + 2 * halfWidth * static_cast<float>(i) / samples;
        // Sampled at world x, so hills stay put as the camera moves. At roughness 1 the factor
        // stays between 0.07 and 1.03 of the height.
        float wave = 0.55f + 0.25f * std::sin(x * 0.11f + phase) + 0.15f * std::sin(x * 0.27f + phase * 2.1f) +
                     0.08f * rough * std::sin(x * 0.71f + phase * 3.7f);
        _points.push_back(ctx.ToScreen({x, GroundY + height * wave}));
    }
    ctx.Paint.FillPolygon(_points, color);
}

} // namespace Valdrin::Misc
