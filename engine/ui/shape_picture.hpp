#pragma once

#include "engine/render/color.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/ui/widget.hpp"

#include <vector>

namespace Engine {

class SceneObject;

// One shape of a picture, in the picture's own units (y up, as in the world).
struct PictureShape {
    ShapeKind Kind = ShapeKind::Box;
    Vec2 Offset;
    Vec2 Size{1, 1};
    float Radius = 0.5f;
    Vec2 PointA{0, -0.5f};
    Vec2 PointB{0, 0.5f};
    std::vector<Vec2> Points;
    Color Fill;
    Color Outline;
    float OutlineWidth = 0; // picture units
    int SortingOrder = 0;

    static PictureShape From(const ShapeRenderer& shape);
};

// The shapes the ShapeRenderers directly on `object` draw, in their sorting order.
std::vector<PictureShape> CapturePicture(const SceneObject& object);

// A picture drawn from shapes, turned by Rotation degrees and fitted, centred, inside the
// widget's rectangle with Margin (a fraction of the smaller side) left free. Dimmed draws it as a
// dark silhouette (an item not yet owned).
class ShapePicture : public Widget {
public:
    std::vector<PictureShape> Shapes;
    float Rotation = 0;
    float Margin = 0.08f;
    bool Dimmed = false;

protected:
    void Paint(Canvas& canvas, const UiRect& rect, float scale) override;
};

} // namespace Engine
