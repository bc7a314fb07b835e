#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"

namespace Valdrin::Utilities {

// What the fight's camera shows: the world size in view (the 64 x 36 play field, widened or
// heightened to the screen's shape) and the camera fitted to it. CameraAdjustment keeps them;
// the arena's bounds, the coins and the power-ups read them from here.
struct PlayField {
    static inline float VisibleWidth = 64;
    static inline float VisibleHeight = 36;
    // Empty while no camera is fitted (and once it is gone).
    static inline Engine::Ref<Engine::Camera> FittedCamera;
};

} // namespace Valdrin::Utilities
