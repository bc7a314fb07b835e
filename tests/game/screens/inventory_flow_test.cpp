/*
 * Plays the inventory through the loaded main menu: buying, equipping and upgrading by pointer
 * presses, popups opened on good and bad ids, and the notification dots. Tests that need a
 * starting save write it through GameSaver before OpenHome, so that the scene loads on top of it.
 * Tap turns an object path into a press at that object's centre and lets frames pass; the outcome
 * is then read from the widgets, GameData, the save and, in the first test, the trace. The dots
 * are checked twice, over a table of saves and on live changes.
 */
#include "engine/core/trace.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/progression/weapon_common_data.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/inventory_ui.hpp"
#include "game/screens/item_card.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/stuff_info.hpp"
#include "game/screens/ui_manager.hpp"
#include "game/screens/upgrade_weapon_ui.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/trace_reader.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Valdrin::Manager::GameData;
using Valdrin::Manager::WeaponDataHandler;
using Valdrin::UI::InventoryChecker;
using Valdrin::UI::ScreenTransition;
namespace GameConst = Valdrin::Utilities::GameConst;
using Valdrin::Utilities::GameSaver;

// The real home screen, driven by presses on its laid-out buttons.
class InventoryFlowTest : public Valdrin::Testing::WorldTest {
protected:
    // The base set-up comes first because RegisterScenes works on _world. The trace path is only
    // put together here, with process id and test name keeping parallel runs apart; a test that
    // reads events has to open the trace itself.
    void SetUp() override {
        WorldTest::SetUp();
        _tracePath = std::filesystem::temp_directory_path() /
                     ("valdrin_inventory_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        Valdrin::Content::RegisterScenes(*_world, &Valdrin::Testing::ShippedConfig());
    }
    // The trace is closed before its file is deleted. Removing a file that does not exist just
    // returns false, so tests that never opened the trace pass through here as well.
    void TearDown() override {
        WorldTest::TearDown();
        Engine::Trace::Close();
        std::filesystem::remove(_tracePath);
    }
    void OpenHome() {
        _world->LoadScene(GameConst::MAIN_MENU_SCENE);
        Frames(12);
    }
    // Returns null as soon as one part of the path is missing. The first part is looked up among
    // the world's objects, each later one below the object found before it.
    Engine::SceneObject* Find(const std::string& path) {
        // "A/B/C": C somewhere under B somewhere under the object A.
        Engine::SceneObject* at = nullptr;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            // For "HelmetsList/Card0/Gold" the slashes are at 11 and 17, so the parts are
            // substr(0, 11), substr(12, 5) and, with no slash left, the rest from 18.
            const std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!at) {
                // The scan does not stop at a match, so of several live objects with the same name
                // the last one in the world's list wins.
                for (const auto& o : _world->Objects())
                    if (!o->IsDestroyed() && o->Name() == name) at = o.get();
            } else {
                Engine::Transform* t = at->GetTransform().FindDeep(name);
                at = t ? &t->Object() : nullptr;
            }
            // A missing part must end the walk here: with `at` null, the next pass would search
            // the whole world for the child's name and could return an unrelated object.
            if (!at || slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    // A failed ASSERT leaves Tap but not the test that called it, so the later taps still run and
    // may fail in turn; the first failure names the path to look at. The target needs a
    // RectTransform, which is used without a check.
    void Tap(const std::string& path) {
        Engine::SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->ActiveInHierarchy()) << path;
        const Engine::Vec2 at = o->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Down, at});
        // Press and release go into separate frames at the same point, then 20 frames let the
        // screen react before the caller looks at it.
        Frames(1);
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Up, at});
        Frames(20);
    }
    std::vector<nlohmann::json> Trace(const std::string& ev) {
        return Valdrin::Testing::ReadTrace(_tracePath, ev);
    }
    // False both for an object that is not found and for one hidden by itself or by a parent.
    bool Shown(const std::string& path) {
        Engine::SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }

    std::filesystem::path _tracePath;
};

// Follows one purse of 1000 gold through a weapon, its upgrade, a helmet and a shield, then checks
// that the same gear turns up in GameData, the trace, the save, the home figure and the fight.
TEST_F(InventoryFlowTest, BuyEquipAndUpgradeByTapsThenFightWithIt) {
    // A fresh save with gold, the kills the leather cap asks for, and crafts for the venom spear.
    GameSaver::SetInt(Valdrin::Utilities::GameKey::KEY_GOLD, 1000);
    GameSaver::SetInt(Valdrin::Utilities::GameKey::KEY_NUMBER_KILLED_ENEMY, 10);
    // The record has no isUnlock, so weapon 1 still has to be bought; its single craft covers
    // exactly one upgrade.
    GameSaver::SetObject("weapon_1", nlohmann::json{{"currentCraft", 1}});
    // Opened before the home screen loads, so that the events of the taps below land in the file.
    ASSERT_TRUE(Engine::Trace::Open(_tracePath));
    OpenHome();

    Tap("InventoryButton");
    Frames(40);
    // The video button counts the unlock's videos and the day's videos left.
    const std::string videos = std::to_string(PlayerWeaponInfoSheet::Get(1).numberOfAdsToUnlock);
    // No video has been watched on this save, so the label must show the full daily limit as what
    // is left.
    const std::string left = std::to_string(Valdrin::Data::Offers().Videos.DailyLimit[4]);
    EXPECT_EQ(Find("WeaponsList/Card1/Video")->GetComponentInChildren<Engine::Label>()->Text,
              "Video 0/" + videos + "\n(" + left + " left today)");
    // The order matters: a card is bought before it is equipped, and the upgrade is paid from what
    // remains. The gold runs 1000, 700, 580, 480, 330.
    Tap("WeaponsList/Card1/Gold"); // 300 gold
    Tap("WeaponsList/Card1/Equip");
    Tap("WeaponsList/Card1/Upgrade"); // opens the upgrade popup
    ASSERT_TRUE(Shown(GameConst::POP_UP_UPGRADE));
    Tap("PopUpUpgrade/UpgradeButton"); // 120 gold and 1 craft
    Tap("PopUpUpgrade/Close");
    Frames(20);
    Tap("Inventory/Helmets");
    Tap("HelmetsList/Card0/Gold"); // 100 gold, 10 kills
    Tap("HelmetsList/Card0/Equip");
    Tap("Inventory/Shields");
    Tap("ShieldsList/Card0/Gold"); // 150 gold
    Tap("ShieldsList/Card0/Equip");

    auto& progress = GameData::Instance();
    EXPECT_EQ(progress.Gold(), 1000 - 300 - 120 - 100 - 150);
    EXPECT_EQ(progress.CurrentWeaponId(), 1);
    EXPECT_EQ(progress.CurrentHelmetId(), 0);
    EXPECT_EQ(progress.CurrentShieldId(), 0);
    EXPECT_EQ(WeaponDataHandler::Instance().GetWeaponLevel(1), 1);

    const auto unlocks = Trace("unlock");
    // The count is asserted rather than expected because the lines below index into the list,
    // which would be undefined on a shorter one. The same holds for the equips and upgrades.
    ASSERT_EQ(unlocks.size(), 3u);
    EXPECT_EQ(unlocks[0]["kind"], "weapon");
    EXPECT_EQ(unlocks[0]["id"], 1);
    EXPECT_EQ(unlocks[0]["by"], "gold");
    EXPECT_EQ(unlocks[1]["kind"], "helmet");
    EXPECT_EQ(unlocks[2]["kind"], "shield");
    const auto equips = Trace("equip");
    ASSERT_EQ(equips.size(), 3u);
    EXPECT_EQ(equips[0]["kind"], "weapon");
    EXPECT_EQ(equips[0]["id"], 1);
    const auto upgrades = Trace("upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]["id"], 1);
    EXPECT_EQ(upgrades[0]["level"], 1);
    EXPECT_EQ(upgrades[0]["gold"], 120);
    EXPECT_EQ(upgrades[0]["crafts"], 1);
    // The save holds each step for the next start.
    EXPECT_EQ(GameSaver::GetInt(Valdrin::Utilities::GameKey::KEY_CURRENT_WEAPON_ID, -1), 1);
    // The fallback of -1 differs from the expected level, so a record without the field fails
    // instead of passing by accident.
    EXPECT_EQ(GameSaver::GetObject<nlohmann::json>("weapon_1").value("currentLevel", -1), 1);
    // A helmet is saved as a bare flag, a shield as a record with isUnlock, hence the two ways of
    // reading them.
    EXPECT_TRUE(GameSaver::GetBool("helmet_0", false));
    EXPECT_EQ(GameSaver::GetObject<nlohmann::json>("shield_0").value("isUnlock", false), true);

    // The home figure holds and wears it all already.
    auto* figure = Find("HomePlayer")->GetComponent<Valdrin::Role::PlayerEquipment>();
    EXPECT_EQ(figure->CurrentWeaponIndex(), 1);

    _world->LoadScene(GameConst::GAMEPLAY_SCENE);
    Frames(30);
    auto* player = Valdrin::Role::Player::Role();
    ASSERT_NE(player, nullptr);
    auto* equipment = player->GetComponent<Valdrin::Role::PlayerEquipment>();
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(equipment->CurrentWeaponIndex(), 1);
    EXPECT_NE(equipment->WornHelmet(), nullptr);
    EXPECT_NE(equipment->WornShield(), nullptr);
    Engine::SceneObject* thrown = equipment->CreateWeapon(300);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->GetComponent<Valdrin::Weapon::BaseWeapon>()->id, 1);
    EXPECT_EQ(Trace("throw").back()["weapon"], 1);
}

// Runs the same refused upgrade twice: once with the popup left open, where the notice must
// appear, and once with it closed during the shake, where it must not.
TEST_F(InventoryFlowTest, ARefusedUpgradeOpensTheGoldNoticeOnlyWhileItsPopupStaysOpen) {
    // One gold short of the spear's first upgrade.
    const int gold = Valdrin::Utilities::GameHelper::GetCommonData(0, 0).goldUpgrade - 1;
    // With a price of 50 this leaves 49 gold, and the five crafts below make sure that gold is
    // what the upgrade lacks.
    GameSaver::SetInt(Valdrin::Utilities::GameKey::KEY_GOLD, gold);
    GameSaver::SetObject("weapon_0", nlohmann::json{{"currentCraft", 5}});
    OpenHome();
    auto* notice = ScreenTransition::Instance().FindPopup(GameConst::POP_UP_NOT_ENOUGHT_GOLD);
    ASSERT_NE(notice, nullptr);
    auto* upgrade = ScreenTransition::Instance().FindPopup(GameConst::POP_UP_UPGRADE);
    // The popup takes its weapon from this static id, so it has to be set before OpenPopup.
    Valdrin::UI::UpgradeWeaponUI::CurrentWeaponID = 0;

    ScreenTransition::Instance().OpenPopup(*upgrade);
    Frames(20);
    upgrade->GetComponent<Valdrin::UI::UpgradeWeaponUI>()->Upgrade();
    // Two waits of 0.2 s bracket the end of the shake: no notice after the first, the notice after
    // the second. A shake shorter than 0.2 s or longer than 0.4 s would break this test.
    Seconds(0.2f);
    EXPECT_FALSE(notice->IsVisible()) << "not before the shake ends";
    Seconds(0.2f);
    EXPECT_TRUE(notice->IsVisible());
    // Clears the notice as well, so the second round starts with it hidden and the last visibility
    // check means something.
    ScreenTransition::Instance().CloseAllPopups();
    Seconds(0.5f);

    ScreenTransition::Instance().OpenPopup(*upgrade);
    Frames(20);
    upgrade->GetComponent<Valdrin::UI::UpgradeWeaponUI>()->Upgrade();
    // Closed late in the shake: the popup is still animating away when the shake ends.
    Seconds(0.2f);
    ScreenTransition::Instance().Back();
    Seconds(0.5f);
    EXPECT_FALSE(notice->IsVisible()) << "the upgrade popup was closed during the shake";
    // Neither refusal may take any gold.
    EXPECT_EQ(GameData::Instance().Gold(), gold);
}

// The current ids are static and can hold any number when a popup opens; one outside the range
// must leave the popup on the item it showed before.
TEST_F(InventoryFlowTest, APopupAskedForAnItemOutOfRangeKeepsWhatItShowed) {
    OpenHome();
    auto& transition = ScreenTransition::Instance();
    auto* upgrade = transition.FindPopup(GameConst::POP_UP_UPGRADE);
    auto* screen = upgrade->GetComponent<Valdrin::UI::UpgradeWeaponUI>();
    Valdrin::UI::UpgradeWeaponUI::CurrentWeaponID = 3;
    transition.OpenPopup(*upgrade);
    Frames(20);
    EXPECT_EQ(screen->Current(), 3);
    EXPECT_EQ(screen->nameText->Text, "Ember Spear");
    transition.Back();
    Frames(20);
    // A picture list one short: the last weapon opens without one.
    screen->weaponArtworks.pop_back();
    // Valid weapon ids end at 11, so 12 and -1 lie just outside on either side. The check after
    // the loop sees the last id, 11, which must be accepted although its picture was removed.
    for (int id : {12, -1, 11}) {
        Valdrin::UI::UpgradeWeaponUI::CurrentWeaponID = id;
        transition.OpenPopup(*upgrade);
        Frames(20);
        transition.Back();
        Frames(20);
    }
    EXPECT_EQ(screen->Current(), 11);

    auto* info = transition.FindPopup(GameConst::POP_UP_SHIELD_INFO)->GetComponent<Valdrin::UI::StuffInfo>();
    Valdrin::UI::StuffInfo::CurrentID = 7;
    transition.OpenPopup(*transition.FindPopup(GameConst::POP_UP_SHIELD_INFO));
    Frames(20);
    transition.Back();
    Frames(20);
    // Follows a showing of 7, the last valid shield, so the info panel has to stay on 7.
    Valdrin::UI::StuffInfo::CurrentID = 8; // shields run 0 to 7
    transition.OpenPopup(*transition.FindPopup(GameConst::POP_UP_SHIELD_INFO));
    Frames(20);
    EXPECT_EQ(info->Shown(), 7);
}

// The dots over every item of a tab, on a table of saved states.
struct DotCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char* Name;
    int Gold;
    int Kills;
    // Writes further save entries before the home screen loads; null when gold and kills are
    // enough.
    std::function<void()> Save;
    // The dots expected on the three tabs. The main dot is not listed, being lit when at least one
    // of these is.
    bool Weapon, Helmet, Shield;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DotCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const DotCase& c, std::ostream* out) {
    *out << c.Name;
}

// A class of its own, so that the table applies to the dot test while the plain InventoryFlowTest
// tests still run once each.
class InventoryDotTest : public InventoryFlowTest, public ::testing::WithParamInterface<DotCase> {};

// The 50 crafts rule out a shortage of crafts as the reason for a dark dot: what keeps it dark has
// to be the top level.
void AllWeaponsAtTheTop() {
    for (int id = 0; id < GameConst::NUMBER_PLAYER_WEAPON; ++id)
        GameSaver::SetObject("weapon_" + std::to_string(id),
                             nlohmann::json{{"isUnlock", true}, {"currentLevel", 5}, {"currentCraft", 50}});
}
void AllGearOwned() {
    for (int id = 0; id < GameConst::NUMBER_HELMET; ++id)
        GameSaver::SetBool("helmet_" + std::to_string(id), true);
    for (int id = 0; id < GameConst::NUMBER_SHIELD; ++id)
        GameSaver::SetObject("shield_" + std::to_string(id), nlohmann::json{{"isUnlock", true}});
}

TEST_P(InventoryDotTest, EachTabOverAllItsItems) {
    const DotCase& c = GetParam();
    GameSaver::SetInt(Valdrin::Utilities::GameKey::KEY_GOLD, c.Gold);
    GameSaver::SetInt(Valdrin::Utilities::GameKey::KEY_NUMBER_KILLED_ENEMY, c.Kills);
    if (c.Save) c.Save();
    OpenHome();
    auto* checker = _world->FindComponent<InventoryChecker>();
    ASSERT_NE(checker, nullptr);
    // The checker's answers and the dot objects are compared separately, so a right answer that
    // never reaches its dot still fails.
    EXPECT_EQ(checker->WeaponGotNotify(), c.Weapon);
    EXPECT_EQ(checker->HelmetGotNotify(), c.Helmet);
    EXPECT_EQ(checker->ShieldGotNotify(), c.Shield);
    EXPECT_EQ(checker->mainDot->ActiveSelf(), c.Weapon || c.Helmet || c.Shield);
    EXPECT_EQ(checker->tabWeaponDot->ActiveSelf(), c.Weapon);
    EXPECT_EQ(checker->tabHelmetDot->ActiveSelf(), c.Helmet);
    EXPECT_EQ(checker->tabShieldDot->ActiveSelf(), c.Shield);
}

INSTANTIATE_TEST_SUITE_P(
    Dots, InventoryDotTest,
    ::testing::Values(
        DotCase{"NothingAffordable", 0, 0, nullptr, false, false, false},
        // The venom spear is 300, the wooden buckler 150; the leather cap also asks 10 kills.
        DotCase{"GoldForAWeaponAndAShield", 300, 0, nullptr, true, false, true},
        // With the spear at its top level the 100 gold can only go to the cap.
        DotCase{"AHelmetOnceItsKillsAreMet", 100, 10,
                [] {
                    // Weapon 1 at 300 and the buckler at 150 are both beyond 100 gold, which
                    // leaves the helmet tab alone lit.
                    GameSaver::SetObject("weapon_0", nlohmann::json{{"isUnlock", true}, {"currentLevel", 5}});
                },
                false, true, false},
        // The spear's upgrade from level 0 asks 50 gold and no craft.
        DotCase{"AnUpgrade", 100, 0,
                [] {
                    // The 100 gold would also pay for the leather cap, but with 0 kills its dot
                    // stays dark.
                    GameSaver::SetObject("weapon_0", nlohmann::json{{"currentCraft", 1}});
                },
                true, false, false},
        DotCase{"WeaponsAtTheTopAndGearOwned", 1000000, 100000,
                [] {
                    // Both helpers are needed: with this much gold and this many kills, one item
                    // left to buy or upgrade would light a dot.
                    AllWeaponsAtTheTop();
                    AllGearOwned();
                },
                false, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// No frames pass between a change and its checks, so the dots must be updated within the AddGold,
// AddNumberEnemyKilled, UnlockHelmetAt and MinusGold calls themselves.
TEST_F(InventoryFlowTest, DotsFollowGoldKillsAndUnlocks) {
    OpenHome();
    auto* checker = _world->FindComponent<InventoryChecker>();
    Find("Inventory")->GetComponent<Valdrin::UI::InventoryUI>()->SelectTab(2);
    Frames(2);
    EXPECT_FALSE(checker->mainDot->ActiveSelf());
    EXPECT_FALSE(Find("ShieldsList/Card0/Dot")->ActiveSelf());
    auto& progress = GameData::Instance();
    // Exactly the buckler's price, so having just enough must already count as affordable.
    progress.AddGold(150);
    EXPECT_TRUE(checker->ShieldGotNotify());
    EXPECT_TRUE(checker->mainDot->ActiveSelf());
    EXPECT_TRUE(Find("ShieldsList/Card0/Dot")->ActiveSelf());
    progress.AddNumberEnemyKilled(10); // the leather cap, 100 gold
    EXPECT_TRUE(checker->HelmetGotNotify());
    // Gold and kills still suffice for the cap; owning it is what puts the helmet dot out.
    WeaponDataHandler::Instance().UnlockHelmetAt(0);
    EXPECT_FALSE(checker->HelmetGotNotify());
    // Takes back the whole 150 added above, so the main dot has to go out along with the shield's.
    progress.MinusGold(150);
    EXPECT_FALSE(checker->ShieldGotNotify());
    EXPECT_FALSE(checker->mainDot->ActiveSelf());
    EXPECT_FALSE(Find("ShieldsList/Card0/Dot")->ActiveSelf());
}

} // namespace
