#pragma once

#include "engine/render/animation.hpp"
#include "engine/render/color.hpp"

#include <memory>

namespace Engine {
class SceneObject;
}
namespace Valdrin::Role {
class SwordmanRole;
}

namespace Valdrin::Content {

struct FighterRig;

// Swordmen are spawned at the player's height, which stands on a stone this tall; they walk on
// the ground below it.
constexpr float SWORDMAN_DROP = 2;

// Walking by default; standing between blows, with the event that starts the next one; the blow
// with its "swing" and "swing_end" events; a flinch, a cheer, and "continue" back to standing.
std::shared_ptr<const Engine::AnimatorController> SwordmanAnimations();

// Gives a built enemy rag-doll the sword, the walk and the blow: takes its stone away, puts the
// blade in the front hand and adds the controller. The template passes SwordmanAnimations().
void SwordmanKit(Engine::SceneObject& root, const FighterRig& rig, Role::SwordmanRole& role,
                 Engine::Color blade);

} // namespace Valdrin::Content
