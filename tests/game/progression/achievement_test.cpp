/*
 * Exercises achievement chains: progress is added, claims pay gold and raise the goal, and both
 * must survive a restart. Most tests drive AchievementHandler directly and read the outcome from
 * its data, from GameData's gold and from the stored records. One test plays a whole level with a
 * bot instead and compares the chains with the game's own kill counts and with the trace file. The
 * numbers expected for goals and payments come from the shipped configuration, so a change of
 * balance there has to be followed here.
 */
#include "engine/core/trace.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/achievement_handler.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/exchange_kill.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using Valdrin::Manager::AchievementHandler;
using Valdrin::Manager::GameData;
using Valdrin::Utilities::AchievementType;
using Valdrin::Utilities::GameSaver;

namespace {

class AchievementTest : public Valdrin::Testing::WorldTest {
protected:
    AchievementHandler& Handler() { return AchievementHandler::Instance(); }
    Valdrin::Data::AchievementData& Data(AchievementType t) { return *Handler().GetAchievementData(t); }
    int Gold() { return GameData::Instance().Gold(); }

    // A new process on the same save: every manager is made again and reads its records.
    void Restart() {
        // The store is held in a local while the world closes and opens again, so the records
        // outlive the managers. It must be back in _store before GameSaver::Use, which is handed
        // the raw pointer from there; the local is empty by then.
        auto store = std::move(_store);
        CloseWorld();
        OpenWorld();
        _store = std::move(store);
        GameSaver::Use(_store.get());
    }
};

// The shipped shield chain: goals 1, 2, 3 ... 8 paying 20, 30, 40 ... 90, finished after 8.
TEST_F(AchievementTest, ClaimsPayEachMissionOnceInARowAndStopWhenTheChainIsFinished) {
    const AchievementType shield = AchievementType::UnlockShield;
    for (int i = 0; i < 3; ++i)
        Handler().PlusAchievement(shield, 1);
    // Read after the progress is added, so the sums below measure claims alone.
    const int gold = Gold();
    const int paid[] = {20, 30, 40};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Handler().CanClaimAchievement(shield)) << "claim " << i;
        Handler().ClaimAchievement(shield);
        // The expected total is a running sum: 20 after the first claim, 50 after the second, 90
        // after the third.
        EXPECT_EQ(Gold(), gold + paid[0] + (i > 0 ? paid[1] : 0) + (i > 1 ? paid[2] : 0));
    }
    EXPECT_FALSE(Handler().CanClaimAchievement(shield));
    Handler().ClaimAchievement(shield);
    EXPECT_EQ(Gold(), gold + 90) << "a fourth claim of goal 4 with progress 3 pays nothing";
    EXPECT_EQ(Data(shield).currentGoal, 4);
    EXPECT_EQ(Data(shield).CurrentProgress(), 3) << "a claim never resets the count";

    // Progress becomes 3 + 20 = 23, above the last goal of 8. Five missions are left after the
    // three claims, so the last five of the ten calls meet a finished chain and must leave
    // AchievementTimes at 8.
    for (int i = 0; i < 20; ++i)
        Handler().PlusAchievement(shield, 1);
    for (int i = 0; i < 10; ++i)
        Handler().ClaimAchievement(shield);
    EXPECT_TRUE(Handler().IsAchievementReachMax(shield));
    EXPECT_EQ(Data(shield).AchievementTimes(), 8);
    EXPECT_FALSE(Handler().CanClaimAchievement(shield)) << "finished, though progress 23 passes every goal";
    Handler().PlusAchievement(shield, 1);
    EXPECT_EQ(Data(shield).CurrentProgress(), 24) << "counting goes on after the chain ends";
    EXPECT_FALSE(Handler().CanClaimAchievement(shield));
}

TEST_F(AchievementTest, AChainWithNoMaximumNeverFinishes) {
    const AchievementType played = AchievementType::PlayedTimes; // goals 5, 15, 25 ... no end
    // Enough for all sixty claims: the goals grow by 10 from 5, so the sixtieth asks for 5 + 59 *
    // 10 = 595, and the goal then stands at 605.
    Handler().PlusAchievement(played, 1000);
    for (int i = 0; i < 60; ++i)
        Handler().ClaimAchievement(played);
    EXPECT_FALSE(Handler().IsAchievementReachMax(played));
    EXPECT_EQ(Data(played).currentGoal, 5 + 60 * 10);
}

TEST_F(AchievementTest, AClaimIsStoredBeforeTheGoldAndSurvivesARestart) {
    const AchievementType boss = AchievementType::DestroyBoss; // goal 5 pays 25
    Handler().PlusAchievement(boss, 5);
    // Progress 5 meets the goal exactly, which is enough to claim.
    const int gold = Gold();
    // The record must already say "claimed" at the moment the gold arrives.
    int timesWhenPaid = -1;
    // The callback runs inside ClaimAchievement and reads the record from the store, not the
    // handler's copy in memory. If timesWhenPaid stays -1, no gold change was announced; 0 would
    // mean the gold came before the record was written.
    GameData::OnGoldChange.Subscribe(this, [&](int) {
        timesWhenPaid =
            GameSaver::GetObject<Valdrin::Data::AchievementData::SavableAchievementData>("achievement_7")
                .achievementTimes;
    });
    Handler().ClaimAchievement(boss);
    // The lambda refers to a local variable, so it has to be removed before the test ends, and
    // here before the restart too.
    GameData::OnGoldChange.Unsubscribe(this);
    EXPECT_EQ(timesWhenPaid, 1);

    Restart();
    EXPECT_EQ(Gold(), gold + 25);
    EXPECT_EQ(Data(boss).AchievementTimes(), 1);
    EXPECT_EQ(Data(boss).CurrentProgress(), 5);
    EXPECT_FALSE(Handler().CanClaimAchievement(boss)) << "the claimed mission is not paid again";
    Handler().ClaimAchievement(boss);
    EXPECT_EQ(Gold(), gold + 25);
}

TEST_F(AchievementTest, ADamagedRecordStartsTheChainAfreshAndAnInvalidTypeChangesNothing) {
    // The count is text where a number belongs. It is written before this test first asks the
    // handler for data, so that the handler meets the damaged record when it reads.
    GameSaver::Store().SetRecord("achievement_0", "{\"achievementTimes\": \"many\"}");
    EXPECT_EQ(Data(AchievementType::DestroyEnemy).AchievementTimes(), 0);

    int raised = 0;
    AchievementHandler::OnPlusAchievement.Subscribe(this, [&](AchievementType, int) { ++raised; });
    // Types run from 0 to 9, so 10 and -1 lie just outside at either end. Neither call may raise
    // the event, and the lookup gives null instead of a neighbouring entry.
    Handler().PlusAchievement(static_cast<AchievementType>(10), 1);
    Handler().ClaimAchievement(static_cast<AchievementType>(-1));
    AchievementHandler::OnPlusAchievement.Unsubscribe(this);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Handler().GetAchievementData(static_cast<AchievementType>(10)), nullptr);
    EXPECT_FALSE(Handler().CanClaimAchievement(static_cast<AchievementType>(10)));
}

// A real level, the bot throwing: every kill, headshot and the boss reach their chains, as the
// trace reports them.
TEST_F(AchievementTest, KillsHeadshotsAndTheBossAreCountedFromPlay) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const auto trace = std::filesystem::temp_directory_path() /
                       ("valdrin_achievements_" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(Engine::Trace::Open(trace));
    Valdrin::Content::RegisterScenes(*_world, &Valdrin::Testing::ShippedConfig(), {.BotPlayer = true});
    _world->LoadScene(Valdrin::Utilities::GameConst::GAMEPLAY_SCENE);
    _world->Frame(1.0f / 60);
    // The player must not die, or the level could end before the boss falls.
    Valdrin::Role::Player::Role()->IsInvulnerable = true;
    bool bossDied = false;
    Valdrin::UI::GameplayUI::OnBossDie.Subscribe(this, [&] { bossDied = true; });
    // The auto-aiming bot throws at random angles: give it as long as sim gives a level.
    for (int frame = 0; frame < 60 * 900 && !bossDied; ++frame)
        _world->Frame(1.0f / 60);
    Valdrin::UI::GameplayUI::OnBossDie.Unsubscribe(this);
    // Closed before the file is read below, so that the last events are in it.
    Engine::Trace::Close();
    ASSERT_TRUE(bossDied);

    const GameData& data = GameData::Instance();
    // Without a kill the next comparison could pass as 0 == 0.
    ASSERT_GT(data.NumberKilledEnemy(), 0);
    EXPECT_EQ(Data(AchievementType::DestroyEnemy).CurrentProgress(), data.NumberKilledEnemy());
    EXPECT_EQ(Data(AchievementType::Headshot).CurrentProgress(), data.NumberHeadshot());
    EXPECT_EQ(Data(AchievementType::DestroyBoss).CurrentProgress(), 1);

    // The lines are matched as text: an achievement event of type 7, the boss, with the action
    // "count". A claim in the same chain would carry another action and is left out.
    int counted = 0;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"ev\":\"achievement\"") != std::string::npos &&
            line.find("\"type\":7") != std::string::npos &&
            line.find("\"action\":\"count\"") != std::string::npos)
            ++counted;
    std::filesystem::remove(trace);
    EXPECT_EQ(counted, 1);
}

} // namespace

TEST_F(AchievementTest, AClaimAndItsGoldAreOneExchange) {
    // The boss goal is 5, so the claim has 25 gold to pay; without this progress the exchange
    // would have nothing to store.
    Handler().PlusAchievement(AchievementType::DestroyBoss, 5);
    EXPECT_EQ(Valdrin::Testing::ExpectAllOrNothing([this] { Handler().ClaimAchievement(AchievementType::DestroyBoss); }),
              2);
}
