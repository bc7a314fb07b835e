#pragma once

#include "engine/render/animation.hpp"

#include <memory>

namespace Valdrin::Content {

// The player: breathing idle, and the throw ("release" lets the spear go, "rearm" shows the
// next one in the hand).
std::shared_ptr<const Engine::AnimatorController> PlayerAnimations();
// A plain fighter facing left: idle, a flinch on "hit", a cheer on "congrat".
std::shared_ptr<const Engine::AnimatorController> FighterAnimations();
// The wizard: the fighter's states and the cast on "attack" ("release" lets the fireball go).
std::shared_ptr<const Engine::AnimatorController> WizardAnimations();

} // namespace Valdrin::Content
