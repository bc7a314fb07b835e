#pragma once

#include "engine/core/world.hpp"

#include <vector>

namespace Valdrin::Data::Scriptable {

// The enemy templates the level director makes its fighters from: one per kind, by
// CommonEnemyType, and the bosses it draws from.
struct EnemyListData {
    Engine::Template Archer;
    Engine::Template Caster;
    Engine::Template Swordman;
    Engine::Template Wizard;
    Engine::Template Bomber;
    std::vector<Engine::Template> ListBosses;
};

} // namespace Valdrin::Data::Scriptable
