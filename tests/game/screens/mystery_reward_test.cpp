#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/services/scripted_ads.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/mystery_chests.hpp"
#include "game/progression/video_allowance.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/mystery_reward_ui.hpp"
#include "game/screens/reward_item_ui.hpp"
#include "game/screens/reward_opener_ui.hpp"
#include "game/screens/ui_manager.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/exchange_kill.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Valdrin;
using Manager::MysteryChests;
namespace GameConst = Utilities::GameConst;
using Utilities::GameKey;
using Utilities::GameSaver;

namespace {

// The real fight, won level after level, with the panel that follows each win and the chest
// every fifth. What the chest gives is read back from the save.
class MysteryRewardTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        Engine::Ads::Use(&ads);
        OpenWorld();
        _trace = std::filesystem::temp_directory_path() /
                 ("valdrin_chest_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        ASSERT_TRUE(Engine::Trace::Open(_trace));
    }
    void TearDown() override {
        Engine::Trace::Close();
        std::filesystem::remove(_trace);
        CloseWorld();
        Engine::Ads::Use(nullptr);
    }

    // `level`: the stored level the fight starts at; none keeps what the save holds.
    void Start(int level = -1) {
        if (level >= 0) GameSaver::SetInt(GameKey::KEY_LEVEL, level);
        Content::RegisterScenes(*_world, &Testing::ShippedConfig());
        _world->LoadScene(GameConst::GAMEPLAY_SCENE);
        hud = _world->FindComponent<UI::GameplayHud>();
        ASSERT_NE(hud, nullptr);
        reward = hud->MysteryReward.Get();
        ASSERT_NE(reward, nullptr);
        opener = reward->RewardOpener.Get();
        Frames(1);
        Role::Player::Role()->IsInvulnerable = true;
    }
    // A game closed and started again on the same save.
    void Relaunch() {
        _world.reset();
        _physics.reset();
        _world = std::make_unique<Engine::World>();
        _physics = std::make_unique<Engine::PhysicsWorld>();
        _world->SetFixedStepper(_physics.get());
        Start();
    }
    // Kills every enemy as it comes, the boss last; stops as the boss falls.
    void KillTheLevel() {
        for (int frame = 0; frame < 60 * 120; ++frame) {
            Frames(1);
            for (auto* e : Testing::LiveEnemies(*_world)) {
                e->TakeDamage(nullptr, 100000, 1);
                if (e->IsBoss) return;
            }
        }
        FAIL() << "the level never brought its boss";
    }
    // The panel opens a second after the boss falls; its bar has filled 0.6 s later.
    void Win() {
        KillTheLevel();
        Seconds(1.8f);
        ASSERT_TRUE(reward->Object().ActiveInHierarchy());
    }
    void OpenTheChest() {
        reward->StartOpening();
        for (int f = 0; f < 60 * 20 && !opener->ButtonsShown(); ++f)
            Frames(1);
        ASSERT_TRUE(opener->ButtonsShown());
    }
    static int SavedCrafts() {
        int crafts = 0;
        for (int id = 0; id < GameConst::NUMBER_PLAYER_WEAPON; ++id) {
            const auto record = GameSaver::Store().GetRecord(GameKey::Format(GameKey::KEY_PREFIX_WEAPON, id));
            if (record) crafts += nlohmann::json::parse(*record).value("currentCraft", 0);
        }
        return crafts;
    }
    std::vector<std::string> ChestEvents() {
        Engine::Trace::Close();
        std::ifstream in(_trace);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"ev\":\"chest\"") != std::string::npos)
                found.push_back(line.substr(line.find("\"frame\"")));
        Engine::Trace::Open(_trace); // appends from here on
        return found;
    }
    int ShownTiles() const {
        int n = 0;
        for (const auto& tile : opener->rewardItems)
            n += tile->Object().ActiveSelf() ? 1 : 0;
        return n;
    }

    Engine::ScriptedAds ads;
    std::filesystem::path _trace;
    UI::GameplayHud* hud = nullptr;
    UI::MysteryRewardUI* reward = nullptr;
    UI::RewardOpenerUI* opener = nullptr;
};

TEST_F(MysteryRewardTest, FiveWonLevelsFillTheBarAndOpenOneChestWhoseCraftsLandOnce) {
    Start(0);
    const int before = SavedCrafts();
    for (int won = 1; won <= 4; ++won) {
        SCOPED_TRACE("won level " + std::to_string(won));
        KillTheLevel();
        Seconds(1.05f);
        EXPECT_NEAR(reward->progressImage->Amount(), (won - 1) / 5.0f, 1e-4)
            << "the bar starts where it stood";
        EXPECT_FALSE(reward->ButtonsShown());
        Seconds(0.65f);
        EXPECT_NEAR(reward->progressImage->Amount(), won / 5.0f, 1e-4);
        EXPECT_TRUE(reward->ButtonsShown()) << "no chest: the ways on";
        EXPECT_FALSE(reward->IsChestAvailable());
        reward->OnClickNextLevel();
        EXPECT_FALSE(reward->Object().ActiveInHierarchy());
    }
    Win();
    EXPECT_NEAR(reward->progressImage->Amount(), 1, 1e-4);
    EXPECT_FALSE(reward->progressObj->ActiveSelf()) << "the full bar gives way to the chest";
    EXPECT_TRUE(reward->IsChestAvailable());
    EXPECT_FALSE(reward->ButtonsShown()) << "the chest first";
    EXPECT_EQ(SavedCrafts(), before);

    OpenTheChest();
    EXPECT_EQ(SavedCrafts(), before + 1) << "level 5 (4 from 0) gives one reward";
    EXPECT_EQ(ShownTiles(), 1);
    EXPECT_EQ(MysteryChests::Count(), 0);
    const auto events = ChestEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("\"level\":4,\"rewards\":["), std::string::npos) << events[0];

    // The way on: the next level comes, and its bar starts again from nothing.
    opener->nextButton->Click();
    EXPECT_FALSE(reward->Object().ActiveInHierarchy());
    EXPECT_FALSE(opener->Object().ActiveInHierarchy());
    EXPECT_EQ(Manager::GameData::Instance().CurrentLevel(), 5);
    KillTheLevel();
    Seconds(1.8f);
    EXPECT_NEAR(reward->progressImage->Amount(), 0.2f, 1e-4);
    EXPECT_TRUE(reward->ButtonsShown());
    EXPECT_EQ(SavedCrafts(), before + 1);
}

// A tile that shows again (its screen hidden and shown, the tile itself toggled) gives nothing
// more: one craft per reward.
TEST_F(MysteryRewardTest, ATileShownAgainGivesNoSecondCraft) {
    Start(34);
    Win();
    OpenTheChest();
    const int crafts = SavedCrafts();
    ASSERT_EQ(ShownTiles(), 4);
    for (const auto& tile : opener->rewardItems) {
        tile->Object().SetActive(false);
        tile->Object().SetActive(true);
    }
    reward->Object().SetActive(false);
    opener->Object().SetActive(false);
    for (const auto& tile : opener->rewardItems)
        tile->Object().SetActive(true);
    EXPECT_EQ(SavedCrafts(), crafts);
}

// One chest per full bar: a second tap, or the opening screen shown again, opens nothing.
TEST_F(MysteryRewardTest, ASecondTapOrAnotherShowingOpensNoSecondChest) {
    Start(34);
    Win();
    const int before = SavedCrafts();
    reward->StartOpening();
    reward->StartOpening();
    Seconds(1.5f);
    ASSERT_EQ(ShownTiles(), 0) << "midway, before the first tile";
    reward->StartOpening();
    opener->StartOpening();
    OpenTheChest();
    opener->StartOpening();
    Seconds(8);
    EXPECT_EQ(SavedCrafts(), before + 4) << "level 35 (34 from 0) gives four";
    EXPECT_EQ(opener->Opened().size(), 4u);

    opener->Object().SetActive(false);
    opener->Object().SetActive(true);
    Seconds(8);
    EXPECT_TRUE(opener->ButtonsShown()) << "nothing owed: straight to the ways on";
    EXPECT_EQ(ShownTiles(), 0);
    EXPECT_EQ(SavedCrafts(), before + 4);
    EXPECT_EQ(ChestEvents().size(), 1u);
}

// The chest is stored with the raised level: a game closed before the panel opened still owes
// it, the next panel offers it with the same draw once made, and it gives its crafts once.
TEST_F(MysteryRewardTest, AQuitBeforeTheTapKeepsTheChest) {
    Start(4);
    KillTheLevel();
    Seconds(0.5f);
    ASSERT_FALSE(reward->Object().ActiveInHierarchy());
    EXPECT_EQ(MysteryChests::Count(), 1) << "owed from the moment the level was raised";

    Relaunch();
    EXPECT_EQ(Manager::GameData::Instance().CurrentLevel(), 5);
    Win();
    EXPECT_NEAR(reward->progressImage->Amount(), 0.2f, 1e-4) << "level 6's own bar";
    ASSERT_TRUE(reward->IsChestAvailable()) << "the chest the closed game left";
    const auto drawn = MysteryChests::Front()->rewards;
    ASSERT_EQ(drawn.size(), 1u);

    // Closed again with the chest glowing: the same draw is offered, not a new one.
    Relaunch();
    Win();
    ASSERT_TRUE(reward->IsChestAvailable());
    EXPECT_EQ(MysteryChests::Front()->rewards, drawn);
    const int before = SavedCrafts();
    OpenTheChest();
    EXPECT_EQ(SavedCrafts(), before + 1);
    EXPECT_EQ(opener->Opened(), drawn);
    EXPECT_EQ(MysteryChests::Count(), 0);
}

// A game closed halfway through an opening reopens the chest for the rewards it still owes.
TEST_F(MysteryRewardTest, AQuitHalfwayThroughTheOpeningGivesOnlyWhatIsOwed) {
    Start(34);
    Win();
    const int before = SavedCrafts();
    reward->StartOpening();
    for (int f = 0; f < 60 * 10 && ShownTiles() < 2; ++f)
        Frames(1);
    ASSERT_EQ(ShownTiles(), 2);
    EXPECT_EQ(SavedCrafts(), before + 2);

    Relaunch();
    Win();
    ASSERT_TRUE(reward->IsChestAvailable());
    OpenTheChest();
    EXPECT_EQ(ShownTiles(), 4) << "every reward shown again";
    EXPECT_EQ(SavedCrafts(), before + 4) << "the two given before are not given twice";
    EXPECT_EQ(MysteryChests::Count(), 0);
}

TEST_F(MysteryRewardTest, AVideoBuysASecondChestOnceWhoseTilesFollowTheFirst) {
    Start(49);
    Win();
    OpenTheChest();
    const int before = SavedCrafts();
    ASSERT_TRUE(opener->watchAdsButton->Object().ActiveInHierarchy());
    const int left = Manager::VideoAllowance::Left(Data::VideoPlacement::Chest);
    EXPECT_EQ(opener->watchAdsButton->Object().GetComponentInChildren<Engine::Label>()->Text,
              "Video: 2nd chest\n(" + std::to_string(left) + " left today)");
    opener->watchAdsButton->Click();
    ASSERT_TRUE(ads.VideoPlaying);
    ads.Complete();
    EXPECT_FALSE(opener->watchAdsButton->Object().ActiveSelf());
    for (int f = 0; f < 60 * 20 && !opener->ButtonsShown(); ++f)
        Frames(1);
    EXPECT_EQ(SavedCrafts(), before + 4) << "49 (from 0) * 0.067 gives four";
    EXPECT_EQ(ShownTiles(), 8);
    EXPECT_FALSE(opener->watchAdsButton->Object().ActiveSelf()) << "one video chest per showing";
    opener->OnAdsReward();
    Seconds(8);
    EXPECT_EQ(SavedCrafts(), before + 4);
    EXPECT_EQ(MysteryChests::Count(), 0);
}

TEST_F(MysteryRewardTest, HomeFromTheChestOpensTheInventory) {
    Start(4);
    Win();
    OpenTheChest();
    // Outside a frame the way home loads the menu at once, taking the button with it: pressed
    // through its action rather than the button.
    opener->OnClickHome();
    EXPECT_TRUE(UI::UIManager::TriggerOpenInventory);
    Seconds(3);
    EXPECT_EQ(_world->ActiveSceneName(), GameConst::MAIN_MENU_SCENE);
    EXPECT_FALSE(UI::UIManager::TriggerOpenInventory) << "the home screen took it and opened its inventory";
}

} // namespace

// The boss's fall stores the won level with the chest it earns, and a tile its mark with its craft:
// a kill after any of their writes leaves all or none.
TEST_F(MysteryRewardTest, AWonLevelWithItsChestAndATileWithItsCraftAreEachOneExchange) {
    Start(4);
    Role::EnemyRole* boss = nullptr;
    for (int frame = 0; frame < 60 * 120 && !boss; ++frame) {
        Frames(1);
        for (auto* e : Testing::LiveEnemies(*_world))
            if (e->IsBoss)
                boss = e;
            else
                e->TakeDamage(nullptr, 100000, 1);
    }
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(Testing::ExpectAllOrNothing([boss] { boss->TakeDamage(nullptr, 100000, 1); }), 3)
        << "the level, the chest and the boss count";

    boss->TakeDamage(nullptr, 100000, 1);
    Seconds(1.8f);
    ASSERT_TRUE(MysteryChests::FrontDrawn(*opener->config)) << "drawn first, as a stored step of its own";
    EXPECT_EQ(Testing::ExpectAllOrNothing([this] { OpenTheChest(); }), 2) << "the chest and the craft";
}
