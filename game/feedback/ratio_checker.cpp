/*
 * Sets the scaler's match from the main camera's inverted aspect, once both are there.
 */
#include "game/feedback/ratio_checker.hpp"

#include "engine/render/camera.hpp"

namespace Valdrin::Utilities {

void RatioChecker::Apply() {
    Engine::Camera* cam = Engine::Camera::Main();
    if (!scaler || !cam) return;
    scaler->Match = MatchFor(1.0f / cam->Aspect());
}

} // namespace Valdrin::Utilities
