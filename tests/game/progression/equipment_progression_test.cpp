/*
 * Seeds weapon, helmet and shield records, gold and kill counts straight into the save, then acts
 * through EquipmentRules or WeaponDataHandler and compares the result code, the record in memory
 * and the stored value. The handler reads its records when it is made, so a test must write its
 * seeds before the first call that reaches it. Purchases are also checked for what they write and
 * in which order, since the payment and the goods have to reach the save together. The last tests
 * cover weapon descriptions, the text formatter behind numbered placeholders, and interrupted
 * saves.
 */
#include "engine/storage/save_store.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/text_format.hpp"
#include "game/progression/achievement_data.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/equipment_rules.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "tests/support/exchange_kill.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Valdrin::Manager::AchievementHandler;
using Valdrin::Manager::EquipmentRules;
using Valdrin::Manager::GameData;
using Valdrin::Manager::PurchaseResult;
using Valdrin::Manager::WeaponDataHandler;
using Valdrin::Utilities::GameSaver;

class EquipmentTest : public Valdrin::Testing::WorldTest {
protected:
    // The events are static and outlive each test, while the subscribed lambdas hold references to
    // locals of a test body that has already returned. They are dropped before the world comes
    // down, so nothing raised during that teardown can reach them. Tests that subscribed to
    // nothing pass through here too.
    void TearDown() override {
        WeaponDataHandler::OnUnlockWeapon.Unsubscribe(this);
        WeaponDataHandler::OnUnlockShield.Unsubscribe(this);
        WeaponDataHandler::OnUpdateCraftFailure.Unsubscribe(this);
        WorldTest::TearDown();
    }
    // A saved weapon record as the store holds it.
    static void SaveWeapon(int id, bool unlocked, int level, int crafts, int videos = 0) {
        // The key and field names are the stored format itself, so renaming one in the game
        // without renaming it here makes the seeded record read as absent.
        GameSaver::SetObject("weapon_" + std::to_string(id), nlohmann::json{{"isUnlock", unlocked},
                                                                            {"currentLevel", level},
                                                                            {"currentCraft", crafts},
                                                                            {"currentAdsViewed", videos}});
    }
    // Writes to the store and not through GameData, so the tests call it ahead of the first
    // purchase.
    static void SetGold(int gold) { GameSaver::SetInt(Valdrin::Utilities::GameKey::KEY_GOLD, gold); }
    static WeaponDataHandler& Records() { return WeaponDataHandler::Instance(); }
    // The keys written to the save, in order, from now on.
    std::vector<std::string>& RecordWrites() {
        // The returned reference is the live list: writes made after this call show up in it, and
        // the caller may filter it in place.
        _store->SetWriteListener([this](const std::string& key) { _writes.push_back(key); });
        return _writes;
    }

    std::vector<std::string> _writes;
};

TEST_F(EquipmentTest, RecordsAreReadWhenTheHandlerIsMadeAndOutOfRangeValuesAreBroughtBack) {
    SaveWeapon(1, true, 3, 2, 1);
    SaveWeapon(3, true, 9, -4, -1); // an edited save
    SaveWeapon(4, false, -2, 1);
    // A value of the wrong kind must not stop the load; weapon 5 then reads as locked at level 0.
    GameSaver::SetString("weapon_5", "not a record");
    // A helmet is stored as a bare flag, whereas weapons and shields are stored as objects.
    GameSaver::SetBool("helmet_2", true);
    GameSaver::SetObject("shield_6", nlohmann::json{{"isUnlock", false}, {"currentAdsViewed", -7}});

    // No frame has run: a weapon made in the same frame reads its level already.
    auto& records = Records();
    EXPECT_EQ(records.GetWeaponLevel(1), 3);
    EXPECT_EQ(records.GetWeaponData(1)->currentCraft, 2);
    EXPECT_EQ(records.GetWeaponData(1)->currentAdsViewed, 1);

    // Level 9 comes back as 5, the top level, and the negative crafts and videos come back as 0.
    // The maximum flag is not part of the seeded record, so it has to follow from the corrected
    // level.
    auto* edited = records.GetWeaponData(3);
    EXPECT_EQ(edited->currentLevel, 5);
    EXPECT_TRUE(edited->reachMaxUpgrade);
    EXPECT_EQ(edited->currentCraft, 0);
    EXPECT_EQ(edited->currentAdsViewed, 0);
    // At the top both ways of raising the level leave it at 5: the record ignores the call and the
    // rule answers AtMaximum.
    edited->IncreaseLevel();
    EXPECT_EQ(edited->currentLevel, 5);
    EXPECT_EQ(EquipmentRules::UpgradeWeapon(3), PurchaseResult::AtMaximum);
    EXPECT_EQ(records.GetWeaponLevel(3), 5);

    EXPECT_EQ(records.GetWeaponLevel(4), 0);
    EXPECT_FALSE(records.GetWeaponData(5)->isUnlock);
    EXPECT_EQ(records.GetWeaponLevel(5), 0);
    // The plain spear is owned from the first start whatever is saved.
    EXPECT_TRUE(records.GetWeaponData(0)->isUnlock);
    EXPECT_TRUE(records.IsHelmetUnlockedAt(2));
    EXPECT_FALSE(records.IsHelmetUnlockedAt(3));
    EXPECT_EQ(records.GetShieldData(6)->currentAdsViewed, 0);

    // A run's level wins over the record without touching it.
    records.SetWeaponLevelForRun(1, 5);
    EXPECT_EQ(records.GetWeaponLevel(1), 5);
    EXPECT_EQ(records.GetWeaponData(1)->currentLevel, 3);
}

// An id outside the tables is an ordinary answer and not an error: lookups give null, ownership
// checks give false and purchases give NoRecord.
TEST_F(EquipmentTest, IdsOutOfRangeAnswerNothing) {
    auto& records = Records();
    EXPECT_EQ(records.GetWeaponData(12), nullptr);
    EXPECT_EQ(records.GetWeaponData(-1), nullptr);
    EXPECT_EQ(records.GetHelmetData(12), nullptr);
    EXPECT_EQ(records.GetShieldData(8), nullptr);
    EXPECT_FALSE(records.IsShieldUnlockedAt(8));
    EXPECT_FALSE(records.IsHelmetUnlockedAt(-1));
    // Nothing is compared here; the call only has to return without touching a record that does
    // not exist.
    records.AddCraftAt(12, 3);
    EXPECT_EQ(EquipmentRules::UnlockShieldByGold(8), PurchaseResult::NoRecord);
    EXPECT_EQ(EquipmentRules::UpgradeWeapon(-1), PurchaseResult::NoRecord);
}

// One weapon (the poison spear: 300 gold to unlock, level 2 to 3 costs 440 gold and 3 crafts).
struct RuleCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* Name;
    // Also picks the rule under test: a locked weapon is bought with gold, an unlocked one is
    // upgraded.
    bool Unlocked;
    int Level;
    int Crafts;
    int Gold;
    PurchaseResult Expected;
    // For a refusal the three values after are the same as those before, because a refused
    // purchase may take nothing.
    int GoldAfter;
    int CraftsAfter;
    int LevelAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase; without it a failure would print the struct as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.Name;
}

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class WeaponRuleTest : public EquipmentTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(WeaponRuleTest, GoldCraftsAndLevelDecide) {
    const RuleCase& c = GetParam();
    constexpr int POISON = 1;
    SaveWeapon(POISON, c.Unlocked, c.Level, c.Crafts);
    SetGold(c.Gold);
    int unlocks = 0;
    // The comparison adds 1 for the poison spear and 0 for another id, so an event raised for the
    // wrong weapon leaves the count short.
    WeaponDataHandler::OnUnlockWeapon.Subscribe(this, [&](int id) { unlocks += id == POISON; });

    const PurchaseResult result =
        c.Unlocked ? EquipmentRules::UpgradeWeapon(POISON) : EquipmentRules::UnlockWeaponByGold(POISON);

    EXPECT_EQ(result, c.Expected);
    auto* weapon = Records().GetWeaponData(POISON);
    EXPECT_EQ(GameData::Instance().Gold(), c.GoldAfter);
    EXPECT_EQ(weapon->currentCraft, c.CraftsAfter);
    EXPECT_EQ(weapon->currentLevel, c.LevelAfter);
    EXPECT_EQ(weapon->isUnlock, c.Unlocked || c.Expected == PurchaseResult::Done);
    // Exactly one event for a purchase that unlocks; an upgrade or a refusal raises none.
    EXPECT_EQ(unlocks, !c.Unlocked && c.Expected == PurchaseResult::Done ? 1 : 0);
    // What is in memory is what a restart reads.
    const auto saved = GameSaver::GetObject<nlohmann::json>("weapon_1");
    // The defaults of -1 and false can match no expected value, so a field missing from the stored
    // record fails the check.
    if (result == PurchaseResult::Done) {
        EXPECT_EQ(saved.value("currentLevel", -1), c.LevelAfter);
        EXPECT_EQ(saved.value("currentCraft", -1), c.CraftsAfter);
        EXPECT_EQ(saved.value("isUnlock", false), true);
    }
    // Gold is compared after refusals as well, and by its literal key, which pins the stored name.
    EXPECT_EQ(GameSaver::GetInt("gold", -1), c.GoldAfter);
}

// The rows sit on both sides of each limit. Unlocking passes with 300 gold and fails with 299.
// From level 2, 600 gold leaves 160 after the price of 440, 2 crafts leave 0 and 4 leave 2, while
// 1 craft or 439 gold is refused. From level 4, 1000 gold and 3 crafts are used up exactly. At
// level 5 the answer is AtMaximum even though 5000 gold and 9 crafts are at hand.
INSTANTIATE_TEST_SUITE_P(
    Rules, WeaponRuleTest,
    ::testing::Values(
        RuleCase{"UnlockExactPrice", false, 0, 0, 300, PurchaseResult::Done, 0, 0, 0},
        RuleCase{"UnlockShortOfGold", false, 0, 0, 299, PurchaseResult::NotEnoughGold, 299, 0, 0},
        RuleCase{"UpgradeEnough", true, 2, 2, 600, PurchaseResult::Done, 160, 0, 3},
        RuleCase{"UpgradeKeepsSpareCrafts", true, 2, 4, 440, PurchaseResult::Done, 0, 2, 3},
        RuleCase{"UpgradeShortOfCrafts", true, 2, 1, 600, PurchaseResult::NotEnoughCraft, 600, 1, 2},
        RuleCase{"UpgradeShortOfGold", true, 2, 3, 439, PurchaseResult::NotEnoughGold, 439, 3, 2},
        RuleCase{"UpgradeToTheTop", true, 4, 3, 1000, PurchaseResult::Done, 0, 0, 5},
        RuleCase{"UpgradeAtTheTop", true, 5, 9, 5000, PurchaseResult::AtMaximum, 5000, 9, 5}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EquipmentTest, EachPurchaseStoresItsPaymentWithWhatItBuys) {
    SaveWeapon(1, true, 2, 3);
    SetGold(10000);
    // A helmet checks its condition before its price, so kills are seeded along with the gold.
    GameSaver::SetInt("no_killed_enemy", 10);
    // Listening starts after the seeds, which therefore stay out of the list, but before the
    // handler is made, so a write caused by loading the records would show up as an extra key.
    auto& writes = RecordWrites();
    Records();

    ASSERT_EQ(EquipmentRules::UnlockWeaponByGold(2), PurchaseResult::Done);
    ASSERT_EQ(EquipmentRules::UnlockHelmetByGold(0), PurchaseResult::Done);
    ASSERT_EQ(EquipmentRules::UnlockShieldByGold(0), PurchaseResult::Done);
    ASSERT_EQ(EquipmentRules::UpgradeWeapon(1), PurchaseResult::Done);

    // Each purchase is one commit of its keys (the upgrade's two changes of the weapon one write);
    // the achievement steps it counts go with it.
    std::erase_if(writes, [](const std::string& key) { return key.starts_with("achievement_"); });
    // The comparison is exact and ordered: in each pair the gold comes before the thing it buys.
    const std::vector<std::string> expected{"gold", "weapon_2", "gold",     "helmet_0",
                                            "gold", "shield_0", "gold", "weapon_1"};
    EXPECT_EQ(writes, expected);
}

// ...and counts towards the unlock achievements, as the gold paths do.
TEST_F(EquipmentTest, TheVideoThatUnlocksRaisesTheUnlockEvent) {
    auto progress = [](Valdrin::Utilities::AchievementType type) {
        return AchievementHandler::Instance().GetAchievementData(type)->CurrentProgress();
    };
    // Counts are taken before the videos so that the checks below measure the change and not an
    // assumed starting value.
    const int weaponUnlocks = progress(Valdrin::Utilities::AchievementType::UnlockWeapon);
    const int shieldUnlocks = progress(Valdrin::Utilities::AchievementType::UnlockShield);
    std::vector<int> weapons, shields;
    WeaponDataHandler::OnUnlockWeapon.Subscribe(this, [&](int id) { weapons.push_back(id); });
    WeaponDataHandler::OnUnlockShield.Subscribe(this, [&](int id) { shields.push_back(id); });

    // The venom spear takes as many videos as its row says.
    const int videos = PlayerWeaponInfoSheet::Get(1).numberOfAdsToUnlock;
    // With a single video the loop below would not run and the state just short of unlocking would
    // go untested.
    ASSERT_GT(videos, 1);
    // Starts at 1 to stop one video short: if three are needed, it runs twice.
    for (int i = 1; i < videos; ++i)
        EquipmentRules::WeaponVideoWatched(1);
    EXPECT_TRUE(weapons.empty());
    EXPECT_EQ(Records().GetWeaponData(1)->currentAdsViewed, videos - 1);
    EXPECT_EQ(progress(Valdrin::Utilities::AchievementType::UnlockWeapon), weaponUnlocks) << "not unlocked yet";
    EquipmentRules::WeaponVideoWatched(1);
    EXPECT_EQ(weapons, std::vector<int>{1});
    EXPECT_TRUE(Records().GetWeaponData(1)->isUnlock);
    EXPECT_EQ(progress(Valdrin::Utilities::AchievementType::UnlockWeapon), weaponUnlocks + 1);

    // Starts at 0, so this loop watches the full number and the last pass unlocks the shield.
    for (int i = 0; i < ShieldInfoSheet::Get(1).numberOfAdsToUnlock; ++i)
        EquipmentRules::ShieldVideoWatched(1);
    EXPECT_EQ(shields, std::vector<int>{1});
    const auto saved = GameSaver::GetObject<nlohmann::json>("shield_1");
    EXPECT_EQ(saved.value("isUnlock", false), true);
    // The views are kept after the unlock and not set back to 0; the literal also pins this
    // shield's row at three videos.
    EXPECT_EQ(saved.value("currentAdsViewed", 0), 3);
    EXPECT_EQ(progress(Valdrin::Utilities::AchievementType::UnlockShield), shieldUnlocks + 1);
}

TEST_F(EquipmentTest, CraftsNeverGoBelowZero) {
    SaveWeapon(4, true, 0, 2);
    int failures = 0;
    WeaponDataHandler::OnUpdateCraftFailure.Subscribe(this, [&] { ++failures; });
    // Taking 3 from 2 is refused as a whole: the failure event is raised once and both crafts
    // stay, where a clamp would have left 0.
    Records().MinusCraftAt(4, 3);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Records().GetWeaponData(4)->currentCraft, 2);
    // A negative count set directly is ignored and 2 stays; only loading turns a negative count
    // into 0.
    Records().GetWeaponData(4)->SetNumberOfCraft(-1);
    EXPECT_EQ(Records().GetWeaponData(4)->currentCraft, 2);
    Records().AddCraftAt(4, 3);
    EXPECT_EQ(Records().GetWeaponData(4)->currentCraft, 5);
}

TEST_F(EquipmentTest, AHelmetNeedsItsConditionBeforeItsPrice) {
    // The bronze helm: 50 kills and 350 gold, no headshots asked.
    SetGold(1000);
    GameSaver::SetInt("no_killed_enemy", 49);
    // There is gold enough, so this answer shows that the condition is tested ahead of the price.
    EXPECT_EQ(EquipmentRules::UnlockHelmetByGold(2), PurchaseResult::ConditionNotMet);
    EXPECT_FALSE(EquipmentRules::CanUnlockHelmet(2));
    EXPECT_EQ(GameData::Instance().Gold(), 1000);
    // The fiftieth kill, 49 + 1, meets the condition exactly; the purchase then leaves 1000 - 350
    // = 650 gold.
    GameData::Instance().AddNumberEnemyKilled(1);
    EXPECT_TRUE(EquipmentRules::CanUnlockHelmet(2));
    EXPECT_EQ(EquipmentRules::UnlockHelmetByGold(2), PurchaseResult::Done);
    EXPECT_EQ(GameData::Instance().Gold(), 650);
    EXPECT_TRUE(GameSaver::GetBool("helmet_2", false));
    EXPECT_EQ(EquipmentRules::UnlockHelmetByGold(2), PurchaseResult::AlreadyOwned);
}

TEST_F(EquipmentTest, OnlyOwnedGearIsEquippedAndAHelmetOrShieldComesOffAgain) {
    GameSaver::SetBool("helmet_3", true);
    // A refused weapon leaves the plain spear, id 0, in hand.
    EXPECT_FALSE(EquipmentRules::EquipWeapon(4));
    EXPECT_EQ(GameData::Instance().CurrentWeaponId(), 0);
    EXPECT_FALSE(EquipmentRules::ToggleHelmet(5));
    EXPECT_TRUE(EquipmentRules::ToggleHelmet(3));
    EXPECT_EQ(GameData::Instance().CurrentHelmetId(), 3);
    // Toggling the worn helmet takes it off. The result is true both times, so it tells that the
    // toggle was carried out and not that a helmet is on; -1 stands for no helmet.
    EXPECT_TRUE(EquipmentRules::ToggleHelmet(3));
    EXPECT_EQ(GameData::Instance().CurrentHelmetId(), -1);
}

TEST_F(EquipmentTest, ADescriptionShowsTheLevelsChanceAndExtraValue) {
    // The arguments are weapon and level, and both the chance and the extra value are filled in
    // for that level.
    EXPECT_EQ(EquipmentRules::WeaponDescription(6, 1), "24% chance to steal 3 gold from the enemy it hits.");
    EXPECT_EQ(EquipmentRules::WeaponDescription(1, 0), "20% chance to poison the enemy it hits.");
    // The plain spear's text has nothing to fill in and comes back as its row holds it.
    EXPECT_EQ(EquipmentRules::WeaponDescription(0, 3), Records().GetWeaponData(0)->instrinsicDescription);
    EXPECT_EQ(EquipmentRules::WeaponDescription(12, 0), "");
}

TEST(TextFormatTest, FillsWhatHasAValueAndLeavesTheRest) {
    using Valdrin::Utilities::FormatText;
    EXPECT_EQ(FormatText("{0}% chance to steal {1} gold", {20, 5}), "20% chance to steal 5 gold");
    // One value for two placeholders: the second stays as written, so a missing value is visible
    // and nothing is read past the end of the list.
    EXPECT_EQ(FormatText("{0}% chance, {1} pieces", {20}), "20% chance, {1} pieces");
    EXPECT_EQ(FormatText("{0} and {0}", {7}), "7 and 7");
    // Only digits between braces make a placeholder; other braces are copied through.
    EXPECT_EQ(FormatText("broken { brace {x} {", {1}), "broken { brace {x} {");
    // An index too large for an integer must be left as text and must neither overflow nor throw.
    EXPECT_EQ(FormatText("{99999999999999999999}", {1}), "{99999999999999999999}");
    EXPECT_EQ(FormatText("", {1}), "");
}

} // namespace

// Killed after any write of an upgrade or a purchase, the save holds all of it or none of it.
TEST_F(EquipmentTest, AnUpgradeAndAPurchaseAreEachOneExchange) {
    // Gold and crafts lie well above both prices, because a refused action would not produce the
    // write counts expected below.
    SetGold(100000);
    SaveWeapon(1, true, 0, 50);
    EXPECT_EQ(Valdrin::Testing::ExpectAllOrNothing([] { EquipmentRules::UpgradeWeapon(1); }), 3)
        << "the gold, the weapon and the upgrade count";
    EXPECT_EQ(Valdrin::Testing::ExpectAllOrNothing([] { EquipmentRules::UnlockShieldByGold(1); }), 4)
        << "the gold, the shield and two unlock counts";
}
