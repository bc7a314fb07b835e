#pragma once

#include "game/content/projectile_templates.hpp"

#include "engine/core/world.hpp"
#include "game/level/enemy_list_data.hpp"

namespace Valdrin::Content {

// Launch force per m/s of solved speed that the archer's arrows need: a force acts for one
// 0.02 s step, and the arrow's push is along its facing while the solver speaks of the
// horizontal speed, so the factor is tuned for the steepest aimed shot (shallower ones land a
// little long, into the body rather than short of the feet).
constexpr float ARCHER_POWER_PER_SPEED = 50 * ARROW_MASS / 0.866f;

// Normal enemies of each kind (archers shoot; the others stand and take hits for now) and the
// three archer bosses.
const Engine::Template& ArcherTemplate();
const Engine::Template& CasterTemplate();
const Engine::Template& SwordmanTemplate();
const Engine::Template& WizardTemplate();
const Engine::Template& BomberTemplate();
const Engine::Template& BossTemplate(int index);

void FillEnemyList(Data::Scriptable::EnemyListData& list);

} // namespace Valdrin::Content
