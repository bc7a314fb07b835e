/*
 * Checks how the home screen confirms a gain: an icon flies from the pressed control to the place
 * that keeps the reward, with a trace event and a sound. The main test triggers a purchase, a
 * claim and two unlocks in turn, and ExpectFlight follows each icon until it lands. Each flight
 * must be gone before the next gain, because Flight() returns the first one it finds. The trace
 * gathers events through the whole test and is compared in order at the end. A separate test
 * without a world checks how several rewards are summed up in one text.
 */
#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/shape_picture.hpp"
#include "game/feedback/reward_flight.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/achievement_item_ui.hpp"
#include "game/screens/item_card.hpp"
#include "game/screens/reward_confirm.hpp"
#include "game/screens/shop_item_ui.hpp"
#include "game/screens/ui_manager.hpp"
#include "tests/support/scripted_services_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Valdrin;

namespace {

// The home screen with scripted adverts, every confirmation traced.
class RewardConfirmTest : public Testing::ScriptedServicesTest {
protected:
    void SetUp() override {
        ScriptedServicesTest::SetUp();
        LoadShippedScene(Utilities::GameConst::MAIN_MENU_SCENE);
        Frames(2);
        home = _world->FindComponent<UI::UIManager>();
        ASSERT_NE(home, nullptr);
    }
    // Half the size added to the corner: X 10 and W 40 give 30. The object must have a
    // RectTransform.
    static Engine::Vec2 Centre(const Engine::SceneObject& o) {
        const Engine::UiRect& r = o.GetComponent<Engine::RectTransform>()->ScreenRect();
        return {r.X + r.W / 2, r.Y + r.H / 2};
    }
    // Returns the first match in the world's object order, or null. The predicate sees only
    // components of objects that aren't destroyed.
    template <class T, class Pick> T* Find(Pick pick) {
        for (const auto& o : _world->Objects())
            if (auto* c = o->GetComponent<T>(); c && !o->IsDestroyed() && pick(*c)) return c;
        return nullptr;
    }
    Misc::RewardFlight* Flight() {
        return Find<Misc::RewardFlight>([](const auto&) { return true; });
    }
    // Needs both kind and id, since ids repeat between kinds: the test uses a shield 1 and a
    // weapon 1.
    UI::ItemCard* Card(Utilities::StuffType kind, int id) {
        return Find<UI::ItemCard>([&](const UI::ItemCard& c) { return c.Kind == kind && c._id == id; });
    }
    void SetGold(int gold) {
        auto& data = Manager::GameData::Instance();
        data.AddGold(gold - data.Gold());
    }
    // The flight now up goes from `from` to `to`, runs its course on real time and is gone.
    void ExpectFlight(Engine::Vec2 from, Engine::Vec2 to, const std::string& what) {
        Misc::RewardFlight* flight = Flight();
        ASSERT_NE(flight, nullptr) << what;
        EXPECT_NEAR(flight->From.x, from.x, 0.5f) << what;
        EXPECT_NEAR(flight->From.y, from.y, 0.5f) << what;
        EXPECT_NEAR(flight->To.x, to.x, 0.5f) << what;
        EXPECT_NEAR(flight->To.y, to.y, 0.5f) << what;
        // Stops 0.05 s before the end, when the same flight must still be up and within 40 units
        // of its target. The 0.1 s that follows carries it just past the end.
        Seconds(flight->TotalTime() - 0.05f);
        ASSERT_EQ(Flight(), flight) << what;
        EXPECT_LT(std::hypot(flight->IconPosition().x - to.x, flight->IconPosition().y - to.y), 40) << what;
        Seconds(0.1f);
        EXPECT_EQ(Flight(), nullptr) << what << ": gone once it lands";
    }

    UI::UIManager* home = nullptr;
    // Built with the fixture, before SetUp runs, so it is already there when the scene loads.
    Testing::TraceCapture trace;
};

} // namespace

TEST_F(RewardConfirmTest, EachRewardFliesToWhereItWentWithItsSound) {
    const Engine::Vec2 coin = Centre(home->goldCoinTrans->Object());
    const Engine::Vec2 inventory = Centre(home->inventoryButtonTrans->Object());

    // A shop purchase: the goods go to the inventory.
    auto* pack =
        Find<UI::Misc::ShopItemUI>([](const UI::Misc::ShopItemUI& i) { return i._name == "Healing pack"; });
    ASSERT_NE(pack, nullptr);
    SetGold(150);
    pack->SpendGold();
    EXPECT_EQ(Flight(), nullptr) << "short of gold: nothing gained, nothing shown";
    SetGold(500);
    pack->SpendGold();
    ExpectFlight(Centre(pack->Object()), inventory, "shop");

    // An achievement claimed: its gold goes to the counter.
    auto& achievements = Manager::AchievementHandler::Instance();
    const auto* killData = achievements.GetAchievementData(Utilities::AchievementType::DestroyEnemy);
    // Copied before the claim, so the comparison at the end doesn't depend on what claiming does
    // to the record.
    const int killGoal = killData->currentGoal, killGold = killData->currentGoldReward;
    // Adds the whole goal at once, which makes the achievement ready to claim whatever progress it
    // had.
    achievements.PlusAchievement(Utilities::AchievementType::DestroyEnemy, killGoal);
    auto* kills = Find<UI::AchievementItemUI>(
        [](const UI::AchievementItemUI& a) { return a.type == Utilities::AchievementType::DestroyEnemy; });
    ASSERT_NE(kills, nullptr);
    kills->Claim();
    ExpectFlight(Centre(kills->rewardButton->Object()), coin, "claim");

    // Unlocks, by gold and by the last of the videos: onto the card's own picture.
    UI::ItemCard* shield = Card(Utilities::StuffType::Shield, 1);
    ASSERT_NE(shield, nullptr);
    SetGold(100000);
    shield->UnlockByGold();
    ExpectFlight(Centre(shield->goldUnlock->Object()), Centre(shield->artwork->Object()), "gold unlock");
    UI::ItemCard* spear = Card(Utilities::StuffType::Weapon, 1);
    ASSERT_NE(spear, nullptr);
    const int videos = Manager::WeaponDataHandler::Instance().GetWeaponData(1)->numberAdsToUnlock;
    // With at least two videos there is a state in which some are watched and the card is still
    // locked. For 3 videos the loop below runs twice and the call after it unlocks.
    ASSERT_GE(videos, 2);
    for (int i = 0; i < videos - 1; ++i)
        spear->OnViewedAds();
    EXPECT_EQ(Flight(), nullptr) << "a video short of the unlock gains nothing yet";
    // Measured before the last video, because the unlock may hide or move the button the flight
    // starts from.
    const Engine::Vec2 adsButton = Centre(spear->adsUnlock->Object());
    spear->OnViewedAds();
    ExpectFlight(adsButton, Centre(spear->artwork->Object()), "video unlock");

    // Flattens each event to "what id amount text > to", so one vector comparison checks content,
    // number and order.
    std::vector<std::string> seen;
    for (const auto& e : trace.Events("reward"))
        seen.push_back(e["what"].get<std::string>() + " " + std::to_string(e["id"].get<int>()) + " " +
                       std::to_string(e["amount"].get<int>()) + " " + e["text"].get<std::string>() + " > " +
                       e["to"].get<std::string>());
    // Four gains in the order they were made. The refused purchase and the videos short of the
    // unlock must add no line. Gold belongs to no item and carries id -1.
    const std::vector<std::string> expected{
        "power_up 0 3 +3 " + PowerUpSheet::Get(0).itemName + " > inventory",
        "gold -1 " + std::to_string(killGold) + " +" + std::to_string(killGold) + " gold > gold",
        "shield 1 1 " + ShieldInfoSheet::Get(1).name + " unlocked! > card",
        "weapon 1 1 " + PlayerWeaponInfoSheet::Get(1).name + " unlocked! > card"};
    EXPECT_EQ(seen, expected);
    int chimes = 0;
    // The comparison counts as 0 or 1, so other sounds leave the sum alone.
    for (const auto& e : trace.Events("sound"))
        chimes += e["name"] == "Reward";
    EXPECT_EQ(chimes, 4) << "each confirmation is heard";
}

TEST(RewardGainTest, AShopItemOfSeveralRewardsIsNamedAsAWhole) {
    using Utilities::RewardType;
    // Two different weapons, but one type of reward, so the amounts add up: 2 + 1 = 3 crafts.
    const std::vector<Data::RewardData> crafts{{RewardType::CraftWeapon, 1, 2},
                                               {RewardType::CraftWeapon, 3, 1}};
    const UI::Gain c = UI::GainOf(crafts, "Crate");
    EXPECT_EQ(c.What, "crafts");
    EXPECT_EQ(c.Amount, 3);
    EXPECT_EQ(c.Text, "+3 crafts");
    // Gold and crafts have no common unit to add up, so the text falls back on the name passed in.
    const std::vector<Data::RewardData> mixed{{RewardType::Gold, 0, 100}, {RewardType::CraftWeapon, 3, 1}};
    const UI::Gain m = UI::GainOf(mixed, "Starter bundle");
    EXPECT_EQ(m.What, "items");
    EXPECT_EQ(m.Text, "Starter bundle!");
}
