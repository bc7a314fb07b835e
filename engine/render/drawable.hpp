#pragma once

#include "engine/core/component.hpp"

namespace Engine {

class Canvas;
class Camera;
class World;

struct DrawContext {
    Canvas& Paint;
    const Camera& View;
    // How far game time ran past the last physics step (0..1): bodies draw between their last
    // two poses by this much.
    float StepAlpha = 1;
    // The interface scale of the screen (1 at the reference resolution).
    float UiScale = 1;

    float Pixels(float worldUnits) const;
    Vec2 ToScreen(Vec2 world) const;
};

// Anything that draws itself. World-space drawables go through the camera; screen-space ones
// (interface, covers) are drawn afterwards in pixels. Lower orders draw first.
class Drawable : public Component {
public:
    int SortingOrder = 0;
    bool ScreenSpace = false;

    virtual void Draw(const DrawContext& ctx) = 0;
};

// Draws every live drawable of the world through the camera.
void DrawWorld(World& world, Canvas& canvas, const Camera& camera, float uiScale);

} // namespace Engine
