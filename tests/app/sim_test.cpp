#include "app/cli.hpp"
#include "app/sim.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Valdrin;

class SimTest : public Testing::WorldTest {};

// A run that gives up half way (here: no fight to go home from, so no way to the next level)
// leaves none of its handlers behind on the game's events.
TEST_F(SimTest, ARunThatStopsEarlyLeavesNoHandlerBehind) {
    const size_t gold = Manager::GameData::OnGoldChange.SubscriberCount();
    const size_t spawned = Manager::EnemyManager::OnEnemySpawned.SubscriberCount();
    const size_t died = Role::PlayerRole::OnPlayerDie.SubscriberCount();
    App::Options options;
    options.RunMode = App::Mode::Sim;
    options.Levels = 2;
    options.Spend = "none";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = App::RunSim(*_world, options);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string lines = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(lines.find("\"outcome\":\"timeout\""), std::string::npos) << lines;
    EXPECT_NE(said.find("could not go home"), std::string::npos) << said;
    EXPECT_EQ(Manager::GameData::OnGoldChange.SubscriberCount(), gold);
    EXPECT_EQ(Manager::EnemyManager::OnEnemySpawned.SubscriberCount(), spawned);
    EXPECT_EQ(Role::PlayerRole::OnPlayerDie.SubscriberCount(), died);
}

} // namespace
