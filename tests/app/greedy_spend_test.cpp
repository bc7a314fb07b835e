#include "app/sim.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/weapon_common_data.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Valdrin::Manager::GameData;
using Valdrin::Manager::WeaponDataHandler;
using Valdrin::Utilities::GameKey;
using Valdrin::Utilities::GameSaver;

class GreedySpendTest : public Valdrin::Testing::WorldTest {
protected:
    // The player owns `weapon` (with its crafts) and fights with it.
    static void Start(int gold, int kills, int weapon, int crafts) {
        GameSaver::SetInt(GameKey::KEY_GOLD, gold);
        GameSaver::SetInt(GameKey::KEY_NUMBER_KILLED_ENEMY, kills);
        GameSaver::SetInt(GameKey::KEY_CURRENT_WEAPON_ID, weapon);
        GameSaver::SetObject("weapon_" + std::to_string(weapon), nlohmann::json{{"isUnlock", true},
                                                                                {"currentLevel", 0},
                                                                                {"currentCraft", crafts},
                                                                                {"currentAdsViewed", 0}});
    }
    static Valdrin::Data::WeaponCommonData Step(int weapon, int level) {
        return Valdrin::Utilities::GameHelper::GetCommonData(weapon, level);
    }
};

TEST_F(GreedySpendTest, UpgradesTheWeaponFirstThenBuysAndWearsTheNextHelmetAndShield) {
    // Gold for the first upgrade alone: the weapon comes before any gear.
    Start(Step(0, 0).goldUpgrade, 1000, 0, 100);
    EXPECT_EQ(Valdrin::App::SpendGreedily(), 1);
    auto& records = WeaponDataHandler::Instance();
    EXPECT_EQ(records.GetWeaponLevel(0), 1);
    EXPECT_EQ(GameData::Instance().Gold(), 0);
    EXPECT_FALSE(records.IsHelmetUnlockedAt(0));
    EXPECT_FALSE(records.IsShieldUnlockedAt(0));
}

TEST_F(GreedySpendTest, WithGoldToSpareItBuysUpTheListAsFarAsTheConditionsAllow) {
    // The venom spear in hand with crafts for its first two upgrades only, and kills enough for
    // the first helmet (the second asks for headshots): the next helmet is the first after the
    // one worn that can be had.
    constexpr int VENOM = 1;
    ASSERT_GT(Step(VENOM, 2).craftRequired, 0);
    Start(1000000, 10, VENOM, Step(VENOM, 0).craftRequired + Step(VENOM, 1).craftRequired);
    const int bought = Valdrin::App::SpendGreedily();
    auto& records = WeaponDataHandler::Instance();
    auto& progress = GameData::Instance();
    EXPECT_EQ(records.GetWeaponLevel(VENOM), 2);
    EXPECT_EQ(records.GetWeaponData(VENOM)->currentCraft, 0);
    EXPECT_EQ(records.GetWeaponLevel(0), 0) << "only the weapon in hand";
    EXPECT_TRUE(records.IsHelmetUnlockedAt(0));
    EXPECT_EQ(progress.CurrentHelmetId(), 0);
    for (int id = 1; id < WeaponDataHandler::HELMETS; ++id)
        EXPECT_FALSE(records.IsHelmetUnlockedAt(id)) << id;
    for (int id = 0; id < WeaponDataHandler::SHIELDS; ++id)
        EXPECT_TRUE(records.IsShieldUnlockedAt(id)) << id;
    EXPECT_EQ(progress.CurrentShieldId(), WeaponDataHandler::SHIELDS - 1);
    EXPECT_EQ(bought, 2 + 1 + WeaponDataHandler::SHIELDS);
    // Nothing more to have: a second visit buys nothing.
    EXPECT_EQ(Valdrin::App::SpendGreedily(), 0);
}

} // namespace
