#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace Engine {

// An orthographic camera: its object's position is the centre of the view, its rotation turns
// the view, OrthographicSize is half the visible height in world units.
class Camera : public Component {
public:
    float OrthographicSize = 18;

    // The camera every world-space drawing goes through: the first live one.
    static Camera* Main();

    // Size in pixels of the picture the camera draws into (the screen unless told otherwise).
    int PixelWidth() const;
    int PixelHeight() const;
    void SetViewportOverride(int width, int height) {
        _overrideWidth = width;
        _overrideHeight = height;
    }
    float Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }
    float PixelsPerUnit() const { return static_cast<float>(PixelHeight()) / (2 * OrthographicSize); }
    float VisibleWidth() const { return 2 * OrthographicSize * Aspect(); }
    float VisibleHeight() const { return 2 * OrthographicSize; }

    // Pixels have y down and (0, 0) at the top left.
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 pixel) const;

private:
    int _overrideWidth = 0;
    int _overrideHeight = 0;
};

} // namespace Engine
