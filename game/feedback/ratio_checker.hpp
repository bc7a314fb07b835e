#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace Valdrin::Utilities {

// Chooses how the interface canvas follows the screen shape: wide phones match the height,
// everything else the width.
class RatioChecker : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasScaler> scaler;

    // r is height over width of the screen.
    static float MatchFor(float r) { return (r >= 0.42f && r < 0.5625f) ? 1.0f : 0.0f; }
    void Apply();

protected:
    void OnCreate() override { Apply(); }
    // Inside a scene build no camera is live yet at creation; by the first frame there is one.
    void OnFirstFrame() override { Apply(); }
};

} // namespace Valdrin::Utilities
