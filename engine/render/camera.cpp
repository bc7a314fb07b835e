/*
 * Picks the first live camera and converts points between world units and pixels: WorldToScreen
 * shifts, unrotates, scales and flips y, and ScreenToWorld undoes those steps in reverse, so a
 * change to one must be mirrored in the other.
 */
#include "engine/render/camera.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"

namespace Engine {

Camera* Camera::Main() {
    if (!World::HasCurrent()) return nullptr;
    for (auto& o : World::Current().Objects()) {
        if (o->IsDestroyed()) continue;
        if (auto* c = o->GetComponent<Camera>(); c && c->IsLive()) return c;
    }
    return nullptr;
}

int Camera::PixelWidth() const { return _overrideWidth > 0 ? _overrideWidth : Screen::Width; }
int Camera::PixelHeight() const { return _overrideHeight > 0 ? _overrideHeight : Screen::Height; }

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Transform& t = GetTransform();
    Vec2 local = RotateDegrees(world - t.Position(), -t.Rotation());
    // At 720 pixels high and OrthographicSize 18, a unit is 720 / 36 = 20 pixels, so without
    // rotation a point 3 units above the centre lands at y = 360 - 60 = 300.
    float ppu = PixelsPerUnit();
    return {static_cast<float>(PixelWidth()) / 2 + local.x * ppu, static_cast<float>(PixelHeight()) / 2 - local.y * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
    const Transform& t = GetTransform();
    float ppu = PixelsPerUnit();
    Vec2 local{(pixel.x - static_cast<float>(PixelWidth()) / 2) / ppu, (static_cast<float>(PixelHeight()) / 2 - pixel.y) / ppu};
    return t.Position() + RotateDegrees(local, t.Rotation());
}

} // namespace Engine
