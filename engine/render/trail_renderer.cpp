/*
 * Records where an object has been in a ring of timed samples and draws them as a tapering ribbon.
 * OnLateFrame appends at the newest end and drops samples from the oldest. Draw starts at the
 * object's drawn pose and walks back from the newest sample.
 */
#include "engine/render/trail_renderer.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/shape_renderer.hpp"

namespace Engine {

void TrailRenderer::OnLateFrame() {
    Vec2 p = GetTransform().Position();
    if (_count > 0) {
        const Sample& last = _samples[Slot(_count - 1)];
        // The distance is squared, so a move of less than 0.001 units adds no sample.
        if ((last.Position - p).LengthSquared() < 1e-6f) return;
    }
    const double now = GetWorld().GetClock().GameTime();
    // A full ring gives up its oldest sample to make room: with _start at 23, Slot(1) wraps to 0.
    if (_count == CAPACITY) {
        _start = static_cast<int>(Slot(1));
        --_count;
    }
    _samples[Slot(_count)] = {p, now};
    ++_count;
    while (_count > 0 && now - _samples[static_cast<size_t>(_start)].Time > Duration) {
        _start = static_cast<int>(Slot(1));
        --_count;
    }
}

void TrailRenderer::Draw(const DrawContext& ctx) {
    if (_count < 2) return;
    _screen.clear();
    // Newest first, so the wide end sits at the object.
    Vec2 head;
    float rot = 0;
    Vec2 scale;
    ShapeRenderer::DrawPose(Object(), ctx.StepAlpha, head, rot, scale);
    _screen.push_back(ctx.ToScreen(head));
    for (int i = _count - 1; i >= 0; --i)
        _screen.push_back(ctx.ToScreen(_samples[Slot(i)].Position));
    ctx.Paint.Trail(_screen, ctx.Pixels(StartWidth), 0, Head, Tail);
}

} // namespace Engine
