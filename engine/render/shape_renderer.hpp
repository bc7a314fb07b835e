#pragma once

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"

#include <vector>

namespace Engine {

enum class ShapeKind { Circle, Box, Capsule, Polygon };

// Draws one filled and outlined shape in the object's local space: body parts, weapons, gear.
class ShapeRenderer : public Drawable {
public:
    ShapeKind Kind = ShapeKind::Box;
    Vec2 Offset;                 // local units
    Vec2 Size{1, 1};             // box: width and height
    float Radius = 0.5f;         // circle; capsule half-thickness; box corner rounding
    Vec2 PointA{0, -0.5f};       // capsule ends
    Vec2 PointB{0, 0.5f};
    std::vector<Vec2> Points;    // polygon, local units
    Color Fill{200, 200, 200};
    Color Outline{40, 34, 40};
    float OutlineWidth = 0.08f;  // world units; 0 for none
    float Opacity = 1;           // fades multiply it
    bool FlipX = false;
    // A hit flash: the fill is drawn this far (0..1) toward FlashColor.
    Color FlashColor{255, 255, 255};
    float FlashAmount = 0;

    void Draw(const DrawContext& ctx) override;

    // The object's world pose as drawn this frame: anything carried by a dynamic body is drawn
    // between its last two physics poses, so motion stays smooth at any frame rate.
    static void DrawPose(const SceneObject& object, float alpha, Vec2& position, float& rotation, Vec2& scale);

private:
    std::vector<Vec2> _screen;
};

// A horizontal bar in world space (health bars): a track and a fill from the left.
class BarRenderer : public Drawable {
public:
    Vec2 Offset;               // local units from the object
    Vec2 Size{2.4f, 0.32f};    // world units
    float Fill = 1;            // 0..1
    Color Track{40, 34, 40, 200};
    Color FillColor{120, 200, 90};
    Color LowColor{220, 70, 60};
    float Opacity = 1;

    void Draw(const DrawContext& ctx) override;
};

} // namespace Engine
