#pragma once

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/storage/save_store.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Valdrin::Role {
class PlayerRole;
class BaseRole;
class EnemyRole;
} // namespace Valdrin::Role

namespace Valdrin::Testing {

// The enemies of the world that are still alive.
std::vector<Role::EnemyRole*> LiveEnemies(Engine::World& world);

// The real "Gameplay" scene, headless: world, physics, an in-memory save and the shipped tables.
class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frames(int n);
    Role::PlayerRole* ThePlayer();
    Role::BaseRole* TheDummy();
    // A thrown spear of weapon `id` leaving `from` along `direction` at launch `force`.
    Engine::SceneObject* Throw(int id, Engine::Vec2 from, Engine::Vec2 direction, float force, Role::BaseRole* owner);
    Engine::Vec2 PartPosition(Role::BaseRole& role, const char* part);

    // Set before SetUp runs to change the arena (a self-playing player, say).
    bool _botPlayer = false;
    std::unique_ptr<Engine::SaveStore> _store;
    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<Engine::PhysicsWorld> _physics;
};

} // namespace Valdrin::Testing
