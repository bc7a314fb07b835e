/*
 * Draws a string centred on its object by painting it four times in the rim colour, each copy
 * shifted one way, then once in the fill colour on top.
 */
#include "engine/render/world_text.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/canvas.hpp"

#include <cmath>

namespace Engine {

void WorldText::Draw(const DrawContext& ctx) {
    if (Opacity <= 0 || Text.empty()) return;
    const Transform& t = GetTransform();
    int size = static_cast<int>(std::lround(ctx.Pixels(Height * std::fabs(t.LossyScale().y))));
    if (size < 6) return;
    Vec2 p = ctx.ToScreen(t.Position());
    float top = p.y - static_cast<float>(ctx.Paint.LineHeight(size, Bold)) / 2;
    // The rim grows with the text but is at least 1 pixel: size 50 gives 3, size 10 gives 1.
    float rim = std::max(1.0f, static_cast<float>(size) * 0.06f);
    const Vec2 offsets[4] = {{-rim, 0}, {rim, 0}, {0, -rim}, {0, rim}};
    for (Vec2 o : offsets)
        ctx.Paint.DrawText(Text, p.x + o.x, top + o.y, size, Rim.Faded(Opacity), TextAlign::Center, Bold);
    ctx.Paint.DrawText(Text, p.x, top, size, Fill.Faded(Opacity), TextAlign::Center, Bold);
}

} // namespace Engine
