/*
 * Copies the live ShapeRenderers of an object into plain PictureShape values and paints such a
 * list inside a widget's rectangle. CapturePicture takes the copy and sorts it; Paint then walks
 * Shapes twice, first to measure the turned shapes, then to draw them with one uniform scale. Both
 * passes get box and polygon points from Corners, so what is measured matches what is drawn. Paint
 * follows the order of Shapes and does not sort, so a list built by hand must already be in
 * drawing order.
 */
#include "engine/ui/shape_picture.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/canvas.hpp"

#include <algorithm>
#include <cfloat>

namespace Engine {

PictureShape PictureShape::From(const ShapeRenderer& shape) {
    PictureShape p;
    p.Kind = shape.Kind;
    p.Offset = shape.Offset;
    p.Size = shape.Size;
    p.Radius = shape.Radius;
    p.PointA = shape.PointA;
    p.PointB = shape.PointB;
    p.Points = shape.Points;
    p.Fill = shape.Fill;
    p.Outline = shape.Outline;
    p.OutlineWidth = shape.OutlineWidth;
    p.SortingOrder = shape.SortingOrder;
    return p;
}

std::vector<PictureShape> CapturePicture(const SceneObject& object) {
    std::vector<PictureShape> shapes;
    for (const auto& component : object.Components())
        if (const auto* shape = dynamic_cast<const ShapeRenderer*>(component.get());
            shape && !shape->IsDestroyed())
            shapes.push_back(PictureShape::From(*shape));
    // Stable, so shapes with equal SortingOrder keep the order of their components and the later
    // one is painted on top.
    std::stable_sort(shapes.begin(), shapes.end(), [](const PictureShape& a, const PictureShape& b) {
        return a.SortingOrder < b.SortingOrder;
    });
    return shapes;
}

namespace {

// The outline points of a shape that are not circles' edges, turned.
void Corners(const PictureShape& s, float rotation, std::vector<Vec2>& out) {
    // Clearing first lets Paint reuse one buffer for shape after shape.
    out.clear();
    if (s.Kind == ShapeKind::Box) {
        const Vec2 h = s.Size * 0.5f;
        // The offset is added before turning, so a shape swings about the picture's origin, not
        // about its own centre.
        for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
            out.push_back(RotateDegrees(c + s.Offset, rotation));
    } else if (s.Kind == ShapeKind::Polygon) {
        for (Vec2 p : s.Points)
            out.push_back(RotateDegrees(p + s.Offset, rotation));
    }
}

} // namespace

void ShapePicture::Paint(Canvas& canvas, const UiRect& rect, float) {
    if (Shapes.empty() || rect.W <= 0 || rect.H <= 0) return;
    // Bounds in picture units, after turning.
    Vec2 lo{FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX};
    // Widens the bounds to hold a disc of radius r about p; a bare corner passes 0.
    auto grow = [&](Vec2 p, float r) {
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
    };
    std::vector<Vec2> points;
    for (const PictureShape& s : Shapes) {
        switch (s.Kind) {
        case ShapeKind::Circle:
            grow(RotateDegrees(s.Offset, Rotation), s.Radius);
            break;
        case ShapeKind::Capsule:
            grow(RotateDegrees(s.PointA + s.Offset, Rotation), s.Radius);
            grow(RotateDegrees(s.PointB + s.Offset, Rotation), s.Radius);
            break;
        default:
            Corners(s, Rotation, points);
            for (Vec2 p : points)
                grow(p, 0);
        }
    }
    const Vec2 extent = hi - lo;
    // A flat picture would divide by zero below. If no shape gave a point, hi is still below lo
    // and the negative extent ends here too.
    if (extent.x <= 0 || extent.y <= 0) return;
    const float margin = Margin * std::min(rect.W, rect.H);
    // The tighter axis sets the scale for both. A 100 by 50 rectangle with Margin 0.08 has a
    // margin of 4 and leaves 92 by 42; a 2 by 1 picture then gets min(46, 42) = 42 pixels per
    // unit.
    const float k = std::min((rect.W - 2 * margin) / extent.x, (rect.H - 2 * margin) / extent.y);
    if (k <= 0) return;
    const Vec2 middle = (lo + hi) * 0.5f;
    const Vec2 centre{rect.X + rect.W / 2, rect.Y + rect.H / 2};
    auto toPixel = [&](Vec2 p) {
        // The y term is subtracted because picture units point up and pixels point down.
        return Vec2{centre.x + (p.x - middle.x) * k, centre.y - (p.y - middle.y) * k};
    };

    for (const PictureShape& s : Shapes) {
        const Color fill = Dimmed ? s.Fill.Darker(0.5f) : s.Fill;
        const Color outline = s.Outline;
        const float edge = s.OutlineWidth * k;
        switch (s.Kind) {
        case ShapeKind::Circle: {
            const Vec2 c = toPixel(RotateDegrees(s.Offset, Rotation));
            canvas.FillCircle(c, s.Radius * k, fill);
            if (edge > 0) canvas.OutlineCircle(c, s.Radius * k, edge, outline);
            break;
        }
        case ShapeKind::Capsule: {
            const Vec2 a = toPixel(RotateDegrees(s.PointA + s.Offset, Rotation));
            const Vec2 b = toPixel(RotateDegrees(s.PointB + s.Offset, Rotation));
            canvas.FillCapsule(a, b, s.Radius * k, fill);
            if (edge > 0) canvas.OutlineCapsule(a, b, s.Radius * k, edge, outline);
            break;
        }
        default: {
            Corners(s, Rotation, points);
            // Fewer than three points enclose no area. The loop below may convert the buffer in
            // place because Corners refills it for the next shape.
            if (points.size() < 3) break;
            for (Vec2& p : points)
                p = toPixel(p);
            canvas.FillPolygon(points, fill);
            if (edge > 0) canvas.OutlinePolygon(points, edge, outline);
        }
        }
    }
}

} // namespace Engine
