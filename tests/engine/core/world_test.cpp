#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <memory>

using Engine::World;

// Worlds nest: the newest live one is current. One destroyed out of order leaves the others'
// chain intact, so no dead world can become current later.
TEST(WorldCurrent, DestroyingAnOlderWorldFirstKeepsTheNewerCurrent) {
    EXPECT_FALSE(World::HasCurrent());
    auto older = std::make_unique<World>();
    auto middle = std::make_unique<World>();
    auto newer = std::make_unique<World>();
    EXPECT_EQ(&World::Current(), newer.get());

    older.reset();
    EXPECT_EQ(&World::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(&World::Current(), middle.get());
    middle.reset();
    EXPECT_FALSE(World::HasCurrent());
}
