#pragma once

#include "engine/core/world.hpp"
#include "game/combat/equipment_data.hpp"

#include <memory>

namespace Valdrin::Content {

// The spear's mass makes a throw follow the dotted line: the line puts its k-th point at
// k * force * 0.0024 along the launch direction, which is where a body of this mass pushed for
// one 0.02 s step is after k * sqrt(0.02) seconds.
constexpr float SPEAR_MASS = 0.02f * 0.14142136f / 0.0024f;

// A thrown weapon of player weapon `id` (0 to 11, anything else is the plain spear) with its
// effect; with usePlayerData off it is an enemy's: it arms on its thrower's fixed throw and
// takes the enemy spear's damage.
Engine::Template ThrownWeaponTemplate(int id, bool usePlayerData = true);
// The small spears a splitting weapon turns into.
Engine::Template SplitShardTemplate();

// The twelve player weapons: what flies and what the hand holds, indexed by weapon id.
std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> PlayerProjectiles();

// The caster's list: some of the same weapons, their effects included, held pointing left in its
// hand; what it throws are the enemy's copies (ThrownWeaponTemplate with usePlayerData off).
inline constexpr int CASTER_SPEARS[] = {0, 4, 5, 8};
inline constexpr int CASTER_BOSS_SPEAR = 2; // the Titan Spear, by its place in that list
std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> CasterProjectiles();

} // namespace Valdrin::Content
