#pragma once

#include "game/combat/equipment_data.hpp"

#include <memory>

namespace Valdrin::Content {

// The spear's mass makes a throw follow the dotted line: the line puts its k-th point at
// k * force * 0.0024 along the launch direction, which is where a body of this mass pushed for
// one 0.02 s step is after k * sqrt(0.02) seconds.
constexpr float SPEAR_MASS = 0.02f * 0.14142136f / 0.0024f;

// The twelve player weapons: what flies and what the hand holds, indexed by weapon id.
std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> PlayerProjectiles();

// The caster's list: some of the same weapons, held pointing left in its hand. Its thrown copies
// are templates of their own, so a spear pooled for the player is never handed to a caster with
// the player's damage still on it.
inline constexpr int CASTER_SPEARS[] = {0, 4, 5, 8};
inline constexpr int CASTER_BOSS_SPEAR = 2; // the Titan Spear, by its place in that list
std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> CasterProjectiles();

} // namespace Valdrin::Content
