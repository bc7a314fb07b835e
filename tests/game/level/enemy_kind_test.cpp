#include "engine/core/random.hpp"
#include "game/foundation/enums.hpp"
#include "game/level/enemy_manager.hpp"
#include "tests/support/arena_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using Valdrin::Manager::EnemyManager;
using Valdrin::Utilities::CommonEnemyType;

using EnemyKindTest = Valdrin::Testing::ArenaTest;

// The wave's roll names one of the five kinds at every place of a long level, and a kind that
// is none of them makes no enemy.
TEST_F(EnemyKindTest, TheRollNamesAKindAndAnUnknownKindIsRefused) {
    auto& director = EnemyManager::Instance();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random::SeedRun(seed);
        for (int index = 0; index < 40; ++index) {
            const int kind = static_cast<int>(director.GetEnemyType(index));
            EXPECT_GE(kind, 0);
            EXPECT_LT(kind, 5) << "seed " << seed << ", index " << index;
        }
    }
    ASSERT_NE(director.EnemyPrefabs, nullptr);
    EXPECT_EQ(director.CreateEnemy(static_cast<CommonEnemyType>(5)), nullptr);
    EXPECT_NE(director.CreateEnemy(CommonEnemyType::Archer), nullptr);
}

} // namespace
