/*
 * Checks the two ways gold moves: a payment that hands over its goods through a callback, and a
 * grant that leaves a trace event.
 */
#include "engine/core/trace.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/gold_rules.hpp"
#include "tests/support/trace_capture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

namespace {

using Valdrin::Manager::GameData;
using Valdrin::Manager::GoldRules;
using Valdrin::Utilities::GameKey;
using Valdrin::Utilities::GameSaver;

class GoldRulesTest : public Valdrin::Testing::WorldTest {};

TEST_F(GoldRulesTest, APaymentIsTakenFirstAndWholeOrNotAtAll) {
    GameData::Instance().AddGold(100);
    int given = 0;
    // Starts at -1 so that a callback that never ran cannot be mistaken for one that saw 0 gold.
    int goldWhenGiven = -1;
    const auto goods = [&] {
        ++given;
        goldWhenGiven = GameData::Instance().Gold();
    };
    // One gold short: the callback must not run and the balance stays whole.
    EXPECT_FALSE(GoldRules::Pay(101, goods));
    EXPECT_EQ(given, 0);
    EXPECT_EQ(GameData::Instance().Gold(), 100);

    EXPECT_TRUE(GoldRules::Pay(100, goods));
    EXPECT_EQ(given, 1);
    // The callback already sees the reduced balance, which proves the gold is taken before the
    // goods are given.
    EXPECT_EQ(goldWhenGiven, 0);
    EXPECT_EQ(GameSaver::GetInt(GameKey::KEY_GOLD, -1), 0);
}

TEST_F(GoldRulesTest, AGrantAddsAndIsTraced) {
    Valdrin::Testing::TraceCapture trace;
    GoldRules::Grant(7);
    GoldRules::Grant(3);
    const auto events = trace.Events("gold");
    // One event per grant; a shorter list must stop the test before events[1] is read.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["delta"], 3);
    EXPECT_EQ(events[1]["total"], GameData::Instance().Gold());
    EXPECT_EQ(GameData::Instance().Gold(), 10);
}

} // namespace
