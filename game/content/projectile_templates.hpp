#pragma once

#include "engine/core/world.hpp"
#include "game/content/weapon_templates.hpp"

namespace Valdrin::Data::Scriptable {
struct EnemyWeaponData;
}

namespace Valdrin::Content {

// The enemies' launch force is capped at 200 for one 0.02 s step, so a projectile must weigh at
// most about 0.14 kg to cross the field; arrows and fireballs share one mass so one force factor
// serves every ranged kind.
constexpr float ARROW_MASS = 0.1f;
constexpr float FIREBALL_MASS = ARROW_MASS;

// Variant k is the template carrying ARROW_WEAPON_IDS[k] / FIREBALL_WEAPON_IDS[k].
Engine::Template ArrowTemplate(int variant);
Engine::Template FireballTemplate(int variant);

// Gives the factory its arrows and fireballs; the bombs are left as they are.
void AuthorProjectiles(Data::Scriptable::EnemyWeaponData& data);

} // namespace Valdrin::Content
