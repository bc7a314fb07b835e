#pragma once

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/storage/save_store.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Valdrin::Testing {

// What most game tests stand on: the shipped tables loaded, the shared random source seeded, a
// 1280 x 720 screen, the shared pointer cleared, an in-memory save, and a headless world with
// its physics and the pointer as input. No scene: each test registers or loads what it needs.
// OpenWorld and CloseWorld let one test run several fresh worlds in a row.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { OpenWorld(); }
    void TearDown() override { CloseWorld(); }

    void OpenWorld();
    void CloseWorld();
    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    std::unique_ptr<Engine::SaveStore> _store;
    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<Engine::PhysicsWorld> _physics;
};

} // namespace Valdrin::Testing
