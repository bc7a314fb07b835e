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
// Bombs are lobbed by a force of 20 per m/s of solved speed, spread by 0.95 to 1.25: at this
// mass an average aimed throw (some 14 degrees up) lands on the target.
constexpr float BOMB_MASS = 20 * 1.1f * 0.02f * 0.97f;

// Variant k is the template carrying ARROW_WEAPON_IDS[k] / FIREBALL_WEAPON_IDS[k].
Engine::Template ArrowTemplate(int variant);
Engine::Template FireballTemplate(int variant);
Engine::Template BombTemplate(int variant);
// The picture of bomb `variant` (a fused iron ball) under `root`, drawn at `order`.
void AddBombArt(Engine::SceneObject& root, int variant, int order);

// Gives the factory its arrows, fireballs and bombs.
void AuthorProjectiles(Data::Scriptable::EnemyWeaponData& data);

} // namespace Valdrin::Content
