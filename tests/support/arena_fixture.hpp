#pragma once

#include "engine/core/world.hpp"
#include "tests/support/world_fixture.hpp"

#include <vector>

namespace Valdrin::Role {
class PlayerRole;
class BaseRole;
class EnemyRole;
} // namespace Valdrin::Role

namespace Valdrin::Testing {

// The enemies of the world that are still alive.
std::vector<Role::EnemyRole*> LiveEnemies(Engine::World& world);

// The real "Gameplay" scene as a practice range, headless, on the light world fixture.
class ArenaTest : public WorldTest {
protected:
    void SetUp() override;

    Role::PlayerRole* ThePlayer();
    Role::BaseRole* TheDummy();
    // A thrown spear of weapon `id` leaving `from` along `direction` at launch `force`.
    Engine::SceneObject* Throw(int id, Engine::Vec2 from, Engine::Vec2 direction, float force, Role::BaseRole* owner);
    Engine::Vec2 PartPosition(Role::BaseRole& role, const char* part);

    // Set before SetUp runs to change the arena (a self-playing player, say).
    bool _botPlayer = false;
};

} // namespace Valdrin::Testing
