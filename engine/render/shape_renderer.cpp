/*
 * Turns shapes and bars placed in the world into canvas calls in screen pixels. A shape takes its
 * pose from DrawPose, maps its local points to world and then to screen, and picks the canvas
 * calls by kind. A bar takes only the object's position, so it stays level and keeps its size when
 * the object turns or is scaled.
 */
#include "engine/render/shape_renderer.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"

#include <cmath>

namespace Engine {

void ShapeRenderer::DrawPose(const SceneObject& object, float alpha, Vec2& position, float& rotation, Vec2& scale) {
    const Transform& t = object.GetTransform();
    scale = t.LossyScale();
    if (RigidBody::InterpolatedPose(object, alpha, position, rotation)) return;
    position = t.Position();
    rotation = t.Rotation();
}

void ShapeRenderer::Draw(const DrawContext& ctx) {
    if (Opacity <= 0) return;
    Vec2 pos, scale;
    float rot = 0;
    DrawPose(Object(), ctx.StepAlpha, pos, rot, scale);
    const float flip = FlipX ? -1.0f : 1.0f;
    // Scale and flip act before the rotation, so FlipX mirrors along the object's own x axis,
    // Offset included: with Offset.x 1, scale 2 and no rotation, the local origin lands 2 units
    // left of the object.
    auto toWorld = [&](Vec2 local) {
        Vec2 p = local + Offset;
        return pos + RotateDegrees({p.x * scale.x * flip, p.y * scale.y}, rot);
    };
    auto& canvas = ctx.Paint;
    const Color fill =
        (FlashAmount > 0 ? Color::Lerp(Fill, FlashColor, Clamp01(FlashAmount)) : Fill).Faded(Opacity);
    const Color outline = Outline.Faded(Opacity);
    // Circles and capsules have a single radius, so an uneven scale counts by its larger
    // magnitude: scale (-2, 1) gives 2, and radius 0.5 is drawn as 1 world unit.
    const float s = std::fabs(scale.x) > std::fabs(scale.y) ? std::fabs(scale.x) : std::fabs(scale.y);
    const float outlinePx = ctx.Pixels(OutlineWidth * s);

    switch (Kind) {
    case ShapeKind::Circle: {
        Vec2 c = ctx.ToScreen(toWorld({}));
        float r = ctx.Pixels(Radius * s);
        canvas.FillCircle(c, r, fill);
        if (outlinePx > 0) canvas.OutlineCircle(c, r, outlinePx, outline);
        break;
    }
    case ShapeKind::Capsule: {
        Vec2 a = ctx.ToScreen(toWorld(PointA)), b = ctx.ToScreen(toWorld(PointB));
        float r = ctx.Pixels(Radius * s);
        canvas.FillCapsule(a, b, r, fill);
        if (outlinePx > 0) canvas.OutlineCapsule(a, b, r, outlinePx, outline);
        break;
    }
    case ShapeKind::Box:
    case ShapeKind::Polygon: {
        _screen.clear();
        if (Kind == ShapeKind::Box) {
            Vec2 h = Size * 0.5f;
            const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
            for (Vec2 c : corners) _screen.push_back(ctx.ToScreen(toWorld(c)));
        } else {
            for (Vec2 p : Points) _screen.push_back(ctx.ToScreen(toWorld(p)));
        }
        if (_screen.size() < 3) return;
        canvas.FillPolygon(_screen, fill);
        if (outlinePx > 0) canvas.OutlinePolygon(_screen, outlinePx, outline);
        break;
    }
    }
}

void BarRenderer::Draw(const DrawContext& ctx) {
    if (Opacity <= 0) return;
    Vec2 centre = ctx.ToScreen(GetTransform().Position() + Offset);
    float w = ctx.Pixels(Size.x), h = ctx.Pixels(Size.y);
    float x = centre.x - w / 2, y = centre.y - h / 2;
    auto& canvas = ctx.Paint;
    canvas.FillRoundedRect(x, y, w, h, h / 2, Track.Faded(Opacity));
    float f = Clamp01(Fill);
    if (f > 0) {
        float inset = std::max(1.0f, h * 0.18f);
        float fw = (w - 2 * inset) * f;
        // The colour is LowColor up to a fill of 0.15 and FillColor from 0.65; a fill of 0.4 is
        // halfway between.
        Color c = Color::Lerp(LowColor, FillColor, Clamp01((f - 0.15f) / 0.5f));
        // The width is kept at least as large as the height so the rounded ends stay whole: a 100
        // by 20 pixel bar has an inner height of 12.8, so a fill of 0.05 is drawn 12.8 wide
        // instead of 4.64.
        canvas.FillRoundedRect(x + inset, y + inset, std::max(fw, h - 2 * inset), h - 2 * inset, (h - 2 * inset) / 2,
                               c.Faded(Opacity));
    }
}

} // namespace Engine
