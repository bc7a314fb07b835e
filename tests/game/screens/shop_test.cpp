/*
 * Exercises the shop on the home screen, the offer file behind it and the daily allowance of
 * videos. The fixture loads the home screen, finds the shop popup and opens a trace file; tests
 * then buy through the item cards and compare gold, rewards and traced events. Reading the events
 * closes the trace, so that step comes last in a test. Offer parsing needs no world and is tested
 * on small JSON texts with one mistake each. The services and sinks that tests install point at
 * local objects and are taken out again before those go away.
 */
#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/shape_picture.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/progression/power_up_data.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/shop_item_ui.hpp"
#include "game/screens/shop_ui.hpp"
#include "game/screens/ui_manager.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/exchange_kill.hpp"
#include "tests/support/scripted_services_fixture.hpp"

#include "game/progression/video_allowance.hpp"
#include "engine/services/wall_clock.hpp"
#include "engine/services/daily_rewards.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Valdrin;
using UI::Misc::ShopItemUI;

namespace {

// The home screen with scripted adverts and network, its events traced.
class ShopTest : public Testing::ScriptedServicesTest {
protected:
    void SetUp() override {
        ScriptedServicesTest::SetUp();
        LoadShippedScene(Utilities::GameConst::MAIN_MENU_SCENE);
        Frames(2);
        // Found through the list of popups, which works while the shop is still closed.
        shop = UI::ScreenTransition::Instance()
                   .FindPopup(Utilities::GameConst::POP_UP_SHOP)
                   ->Object()
                   .GetComponent<UI::ShopUI>();
        ASSERT_NE(shop, nullptr);
        // Opened after the scene has loaded, so start-up events stay out of the comparisons.
        ASSERT_TRUE(Engine::Trace::Open(_tracePath));
    }
    void TearDown() override {
        // Closes the file before deleting it. In tests that called Events() the trace is closed
        // already, and this second call must do no harm.
        Engine::Trace::Close();
        std::filesystem::remove(_tracePath);
        ScriptedServicesTest::TearDown();
        UI::ScreenTransition::BackKeyEnabled = false;
    }
    void OpenShop() {
        _world->FindComponent<UI::UIManager>()->OpenShop();
        Frames(20);
    }
    void CloseShop() {
        UI::ScreenTransition::Instance().Back();
        Frames(20);
    }
    // Tells only whether the tab's own object is switched on, not whether the shop is open.
    bool TabShown(size_t t) { return shop->tabs[t].tabObject->ActiveSelf(); }
    // Only the shown tab's button wears the chosen face, and every other one the plain face.
    bool OnlyTabLooksChosen(size_t t) {
        // A button too few or too many counts as a failure and keeps the loop from indexing past
        // the tabs.
        if (shop->TabButtons.size() != shop->tabs.size()) return false;
        for (size_t i = 0; i < shop->TabButtons.size(); ++i) {
            const Engine::Color face = shop->TabButtons[i]->Normal;
            const Engine::Color want = i == t ? shop->tabLook.ChosenFace : shop->tabLook.Face;
            if (!(face == want)) return false;
        }
        return true;
    }
    // Goes from the offer's name to its id in the loaded sheet, then to the card with that id. An
    // unknown name, or an offer that has no card, gives null.
    ShopItemUI* Item(const std::string& name) {
        for (const auto& tab : Data::Offers().Shop)
            for (const auto& offer : tab.Items)
                if (offer.Name == name)
                    for (const auto& o : _world->Objects())
                        if (auto* item = o->GetComponent<ShopItemUI>(); item && item->_id == offer.Id)
                            return item;
        return nullptr;
    }
    // AddGold works with differences, so this passes a negative one when the player holds more
    // than asked for.
    void SetGold(int gold) {
        auto& data = Manager::GameData::Instance();
        data.AddGold(gold - data.Gold());
    }
    // The traced `shop` and `inform` events, without their frames; ends the trace.
    std::vector<std::string> Events() {
        // The file is read only after closing, when all its lines are written. Removing the frame
        // number makes lines comparable between runs:
        // {"ev":"shop","frame":42,"item":3,"by":"gold"} becomes
        // {"ev":"shop","item":3,"by":"gold"}.
        Engine::Trace::Close();
        std::vector<std::string> out;
        std::ifstream in(_tracePath);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"ev\":\"shop\"") != std::string::npos ||
                line.find("\"ev\":\"inform\"") != std::string::npos)
                out.push_back(std::regex_replace(line, std::regex(R"(,"frame":\d+)"), ""));
        return out;
    }

    UI::ShopUI* shop = nullptr;
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::filesystem::path _tracePath =
        std::filesystem::temp_directory_path() / ("valdrin_shop_" + std::to_string(::getpid()) + ".jsonl");
};

} // namespace

TEST_F(ShopTest, AnOrderedTabIsShownAtTheNextOpeningOnly) {
    // Valid tabs are 0 to 2, which makes the 3 and -1 used further down the nearest values
    // outside.
    ASSERT_EQ(shop->tabs.size(), 3u);
    std::vector<std::string> log;
    // The sink holds a reference to the local log, so it has to be taken out before the test
    // returns.
    Logger::ExtendLog::SetSink([&](auto, const std::string& line) {
        if (line.find("shop") != std::string::npos) log.push_back(line);
    });
    shop->OpenTab(0);
    EXPECT_EQ(shop->CurrentTab(), 0) << "a fresh shop already shows tab 0";
    EXPECT_TRUE(log.empty());

    shop->OrderOpenTab(2);
    Frames(20);
    ASSERT_TRUE(shop->Object().ActiveSelf()) << "ordering a tab opens the shop";
    EXPECT_EQ(shop->CurrentTab(), 2);
    EXPECT_TRUE(TabShown(2) && !TabShown(0));
    EXPECT_TRUE(OnlyTabLooksChosen(2));
    CloseShop();
    OpenShop();
    EXPECT_EQ(shop->CurrentTab(), 0) << "the order is forgotten after one showing";
    EXPECT_TRUE(TabShown(0) && !TabShown(2));
    EXPECT_TRUE(OnlyTabLooksChosen(0));

    shop->OrderOpenTab(1);
    EXPECT_EQ(shop->CurrentTab(), 1) << "an open shop switches at once";
    EXPECT_TRUE(OnlyTabLooksChosen(1));
    // An order below the range falls back to the first tab: the shop goes from tab 1 to tab 0.
    shop->OrderOpenTab(-3);
    EXPECT_EQ(shop->CurrentTab(), 0);

    // OpenTab, unlike an order, refuses a tab outside the range: the current one stays and the
    // error is logged.
    shop->OpenTab(3);
    shop->OpenTab(-1);
    EXPECT_EQ(shop->CurrentTab(), 0);
    Logger::ExtendLog::SetSink(nullptr);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("Error open shop tab: Out of bounds"), std::string::npos) << log[0];
}

TEST_F(ShopTest, EveryCardPicturesWhatItGives) {
    // If both faces were the same colour, OnlyTabLooksChosen would accept any tab and the other
    // tests would prove nothing.
    ASSERT_FALSE(shop->tabLook.ChosenFace == shop->tabLook.Face) << "the chosen tab stands out";
    int cards = 0;
    for (const auto& o : _world->Objects()) {
        auto* item = o->GetComponent<ShopItemUI>();
        if (!item) continue;
        ++cards;
        Engine::SceneObject* art = nullptr;
        // The drawing is the first child of the card's "Picture" child. An empty "Picture" is
        // passed over, so art stays null and the assert names the card.
        for (const Engine::Transform* child : o->GetTransform().Children())
            if (child->Object().Name() == "Picture" && !child->Children().empty())
                art = &child->Children().front()->Object();
        ASSERT_NE(art, nullptr) << o->Name();
        auto* picture = art->GetComponent<Engine::ShapePicture>();
        ASSERT_NE(picture, nullptr) << o->Name();
        EXPECT_FALSE(picture->Shapes.empty()) << o->Name();
    }
    // Without a lower limit the loop would also pass in a world that has no cards.
    EXPECT_GT(cards, 10);
}

TEST_F(ShopTest, AGoldPurchaseTakesThePriceOnceAndGivesItsRewardsOnce) {
    shop->OrderOpenTab(2);
    Frames(20);
    ShopItemUI* pack = Item("Healing pack");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->goldToBuyText->Text, "200");
    auto& powerUps = Data::PowerUpData::Instance();
    // The count before buying; later checks are relative to it, so a starting stock doesn't
    // matter.
    const int healing = powerUps.GetPowerUpAt(0);

    // One short of the price of 200.
    SetGold(199);
    const float rest = pack->btnAction->AnchoredPosition.x;
    pack->SpendGold();
    // Three frames in, the button is off its place. After thirty more it must be back at exactly
    // the same x, so a shake may leave no drift behind.
    Frames(3);
    EXPECT_NE(pack->btnAction->AnchoredPosition.x, rest) << "short of gold, the button shakes";
    EXPECT_EQ(Manager::GameData::Instance().Gold(), 199);
    EXPECT_EQ(powerUps.GetPowerUpAt(0), healing);
    Frames(30);
    EXPECT_EQ(pack->btnAction->AnchoredPosition.x, rest);

    // 500 - 200 leaves 300, and the pack adds 3 to the stock. The frames in between would show a
    // second charge or reward that came late.
    SetGold(500);
    pack->SpendGold();
    Frames(5);
    EXPECT_EQ(Manager::GameData::Instance().Gold(), 300);
    EXPECT_EQ(powerUps.GetPowerUpAt(0), healing + 3);
    shop->OpenTab(1);
    Frames(2);
    ShopItemUI* crate = Item("Armoury crate");
    ASSERT_NE(crate, nullptr);
    // Exactly the price of the crate, so the purchase has to succeed with nothing to spare and end
    // at 0.
    SetGold(900);
    crate->SpendGold();
    // Every magic spear; the plain spear's upgrades take no crafts.
    for (int id = 0; id < 12; ++id)
        EXPECT_EQ(Manager::WeaponDataHandler::Instance().GetWeaponData(id)->currentCraft, id == 0 ? 0 : 1) << id;
    EXPECT_EQ(Manager::GameData::Instance().Gold(), 0);
    // The refused try with 199 gold leaves no event, so only the two purchases are listed.
    const auto events = Events();
    const std::vector<std::string> expected{
        R"({"ev":"shop","item":)" + std::to_string(pack->_id) + R"(,"by":"gold"})",
        R"({"ev":"shop","item":)" + std::to_string(crate->_id) + R"(,"by":"gold"})"};
    EXPECT_EQ(events, expected);
}

// Crafts of a spear that can use no more (here at its top level) are not sold: nothing is paid
// and the player is told; another spear's crafts still sell.
TEST_F(ShopTest, CraftsNoSpearCanUseAreNotSold) {
    shop->OpenTab(1);
    Frames(2);
    ShopItemUI* venom = Item("Venom Spear");
    ShopItemUI* ember = Item("Ember Spear");
    ASSERT_NE(venom, nullptr);
    ASSERT_NE(ember, nullptr);
    auto& records = Manager::WeaponDataHandler::Instance();
    // Sets the record of weapon 1, the one Venom Spear's crafts are for, straight to the top level
    // without playing up to it.
    records.GetWeaponData(1)->currentLevel = Manager::WeaponDataHandler::MAX_LEVEL;
    SetGold(1000);
    venom->SpendGold();
    Frames(2);
    EXPECT_EQ(Manager::GameData::Instance().Gold(), 1000);
    EXPECT_EQ(records.GetWeaponData(1)->currentCraft, 0);
    // Ember Spear's crafts go to weapon 3, which can still use them, so the refusal depends on the
    // spear and not on the tab.
    ember->SpendGold();
    EXPECT_EQ(records.GetWeaponData(3)->currentCraft, 2);
    const auto events = Events();
    // The refusal comes first as an inform event and the sale second; a refused purchase must not
    // be traced as a sale.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NE(events[0].find("No spear can use these crafts now."), std::string::npos) << events[0];
    EXPECT_EQ(events[1], R"({"ev":"shop","item":)" + std::to_string(ember->_id) + R"(,"by":"gold"})");
}

TEST_F(ShopTest, AVideoGivesTheRewardsOnlyWhenWatchedToTheEnd) {
    OpenShop();
    ShopItemUI* pouch = Item("Coin pouch");
    ASSERT_NE(pouch, nullptr);
    auto& data = Manager::GameData::Instance();
    const int gold = data.Gold();

    // The two reasons for refusal are tried one at a time: first offline, then online with no
    // video ready. Each gives its own message, and neither starts a video.
    network.Reachable = false;
    pouch->WatchAds();
    network.Reachable = true;
    ads.RewardedReady = false;
    pouch->WatchAds();
    ads.RewardedReady = true;
    Frames(2);
    EXPECT_EQ(ads.VideosShown, 0);

    // A skipped video still counts as shown, but it pays nothing, leaves no shop event and starts
    // no cool-down: the next press plays again.
    pouch->WatchAds();
    ads.Skip();
    Frames(2);
    EXPECT_EQ(data.Gold(), gold) << "a skipped video gives nothing";
    pouch->WatchAds();
    ads.Complete();
    Frames(2);
    EXPECT_EQ(data.Gold(), gold + Data::Offers().Videos.GoldPerVideo);
    // The skipped video and the completed one. The count must still be 2 after the press during
    // the cool-down.
    EXPECT_EQ(ads.VideosShown, 2);
    // Gold for a video cools down: the next press plays nothing and the button says when.
    pouch->WatchAds();
    Frames(2);
    EXPECT_EQ(ads.VideosShown, 2);
    EXPECT_EQ(pouch->VideoText->Text, "Video in 10 min");
    const std::vector<std::string> expected{
        R"({"ev":"inform","type":"Warning","text":"Internet is not available!"})",
        R"({"ev":"inform","type":"Information","text":"Ads is not ready. Try later."})",
        R"({"ev":"shop","item":)" + std::to_string(pouch->_id) + R"(,"by":"video"})",
        R"({"ev":"inform","type":"Information","text":"No more videos here today."})"};
    EXPECT_EQ(Events(), expected);
}

TEST(OfferSheetTest, TheShippedFileLoadsAndMistakesAreRefusedWithTheirPlace) {
    Testing::EnsureShippedConfigLoaded();
    const auto shipped = Data::LoadOffers(std::filesystem::path(VALDRIN_DATA_DIR) / Data::OFFERS_FILE, 2);
    ASSERT_TRUE(shipped.Sheet) << shipped.Error;
    // Closes daily_limit and videos but leaves the outermost brace open, because the lambda below
    // appends the shop and daily sections to it.
    static constexpr const char* VIDEOS =
        R"({"videos": {"gold_per_video": 5, "shop_cool_down_seconds": 60, "daily_limit": )"
        R"({"shop": 1, "revive": 1, "power_up": 1, "chest": 1, "unlock": 1}})";
    // Builds a whole offer file round one shop item and one daily reward and returns the parser's
    // error. The rest of the text is valid, so the message can only concern the part passed in.
    const auto refused = [](const std::string& item,
                            const char* day = R"({"rewards": [{"type": "Gold", "amount": 5}]})") {
        const std::string text = std::string(VIDEOS) + R"(, "shop": {"tabs": [{"name": "T", "items": [)" + item +
                                 R"(]}]}, "daily": {"restart_after_missed_day": true, "days": [)" + day +
                                 "]}}";
        return Data::ParseOffers(text, "offers.json", 2).Error;
    };
    // Its price of 5 equals the gold_per_video of 5 used in most texts. An item that can also be
    // had for a video must cost exactly that much.
    const std::string item5 = R"({"name": "A", "gold": 5, "video": true, "rewards": [{"type": "Gold", "amount": 1}]})";
    // The counterpart of refused: the shop and the daily rewards stay fixed and the videos section
    // varies.
    const auto videos = [&item5](const std::string& section) {
        const std::string text = "{" + section + R"(, "shop": {"tabs": [{"name": "T", "items": [)" + item5 +
                                 R"(]}]}, "daily": {"restart_after_missed_day": true, "days": [{"rewards": [{"type": "Gold", "amount": 5}]}]}})";
        return Data::ParseOffers(text, "offers.json", 2).Error;
    };
    // The valid case comes first. If the surrounding text were broken, this check would fail and
    // show that the errors below mean nothing.
    EXPECT_EQ(
        refused(R"({"name": "A", "gold": 5, "video": false, "rewards": [{"type": "Gold", "amount": 1}]})"),
        "");
    EXPECT_EQ(
        refused(R"({"name": "A", "gold": 0, "video": false, "rewards": [{"type": "Gold", "amount": 1}]})"),
        "offers.json: shop tab 0, item 0: must cost gold or offer a video");
    // Weapon ids run from 0 to 11, so 12 is the first one refused.
    EXPECT_EQ(
        refused(
            R"({"name": "A", "gold": 5, "video": true, "rewards": [{"type": "CraftWeapon", "id": 12, "amount": 1}]})"),
        "offers.json: shop tab 0, item 0, reward 0: \"id\" must be an integer from 0 to 11");
    EXPECT_EQ(
        refused(
            R"({"name": "A", "gold": 5, "video": true, "rewards": [{"type": "Item", "id": 1, "amount": 0}]})"),
        "offers.json: shop tab 0, item 0, reward 0: \"amount\" must be an integer from 1 to 1000000");
    EXPECT_EQ(
        refused(R"({"name": "A", "gold": 5, "video": true, "rewards": [{"type": "Gems", "amount": 1}]})"),
        "offers.json: shop tab 0, item 0, reward 0: \"type\" must be one of Gold, UnlockWeapon, CraftWeapon, "
        "UnlockHelmet, UnlockShield, Item");
    EXPECT_EQ(refused(R"({"name": "A", "gold": 5, "video": true, "rewards": []})"),
              "offers.json: shop tab 0, item 0: \"rewards\" must be a list that is not empty");
    // The item is valid here and the mistake sits in the daily reward. Messages count days from 1,
    // but tabs, items and rewards from 0.
    EXPECT_EQ(
        refused(R"({"name": "A", "gold": 5, "video": true, "rewards": [{"type": "Gold", "amount": 1}]})",
                R"({"rewards": [{"type": "UnlockShield", "id": 8}]})"),
        "offers.json: daily day 1, reward 0: \"id\" must be an integer from 0 to 7");
    // The videos: a daily limit for every placement, none below 0, and one worth in gold.
    const std::string limits = R"("daily_limit": {"shop": 1, "revive": 1, "power_up": 1, "chest": 1)";
    EXPECT_EQ(videos(R"("videos": {"gold_per_video": 5, "shop_cool_down_seconds": 60, )" + limits + "}}"),
              "offers.json: videos, daily_limit: \"unlock\" is missing");
    // -1 is the nearest value below the range. 0 is allowed and means that the placement gives no
    // videos.
    EXPECT_EQ(videos(R"("videos": {"gold_per_video": 5, "shop_cool_down_seconds": 60, )" + limits + R"(, "unlock": -1}})"),
              "offers.json: videos, daily_limit: \"unlock\" must be an integer from 0 to 1000");
    // The item still costs 5 while a video is now worth 7, so its two prices disagree. The error
    // names the item, not the videos section.
    EXPECT_EQ(videos(R"("videos": {"gold_per_video": 7, "shop_cool_down_seconds": 60, )" + limits + R"(, "unlock": 1}})"),
              "offers.json: shop tab 0, item 0: \"gold\" must be 7 (videos \"gold_per_video\"): its other price is one "
              "video");
    EXPECT_EQ(videos(R"("videos": {"shop_cool_down_seconds": 60, )" + limits + R"(, "unlock": 1}})"),
              "offers.json: videos: \"gold_per_video\" is missing");
}

// Each placement has its own count a day, kept in the save; the next day gives them all again.
TEST_F(ShopTest, VideosAreCountedPerPlacementAndDay) {
    // A set clock fixes the day, so the test can't slip over a real midnight. WallClock keeps
    // pointing at this local until another clock or null is put in.
    Engine::SetWallClock clock(*Engine::WallTime::ParseIso("2026-03-02T10:00:00+01:00"), false);
    Engine::WallClock::Use(&clock);
    using Manager::VideoAllowance;
    using Data::VideoPlacement;
    const int limit = Data::Offers().Videos.DailyLimit[static_cast<size_t>(VideoPlacement::Revive)];
    ASSERT_GT(limit, 0);
    // Each round asks before it spends, so the last video allowed is tested as well: with a limit
    // of 3 the third still passes and the fourth is refused.
    for (int n = 0; n < limit; ++n) {
        EXPECT_TRUE(VideoAllowance::Allows(VideoPlacement::Revive));
        VideoAllowance::Spend(VideoPlacement::Revive);
    }
    EXPECT_EQ(VideoAllowance::Left(VideoPlacement::Revive), 0);
    EXPECT_FALSE(VideoAllowance::Allows(VideoPlacement::Revive));
    EXPECT_EQ(VideoAllowance::ButtonText(VideoPlacement::Revive), "No videos left today");
    EXPECT_EQ(VideoAllowance::Left(VideoPlacement::Chest), Data::Offers().Videos.DailyLimit[3]) << "its own count";
    EXPECT_TRUE(Utilities::GameSaver::IsExist(Utilities::GameKey::KEY_VIDEO_ALLOWANCE));
    // A hostile count reads back within the limit.
    Utilities::GameSaver::SetObject(Utilities::GameKey::KEY_VIDEO_ALLOWANCE,
                                    nlohmann::json{{"day", Engine::DailyRewardsCalendar::DayNumber(clock.Now())},
                                                   {"used", {{"chest", -40}}}});
    // Without a floor at zero, a used count of -40 would leave 40 videos more than the limit. The
    // record carries today's day number, so it can't be dismissed as an old one.
    EXPECT_EQ(VideoAllowance::Left(VideoPlacement::Chest), Data::Offers().Videos.DailyLimit[3]);
    // Fourteen hours and one minute after the first clock, and one minute into the next calendar
    // day.
    Engine::SetWallClock tomorrow(*Engine::WallTime::ParseIso("2026-03-03T00:01:00+01:00"), false);
    Engine::WallClock::Use(&tomorrow);
    EXPECT_EQ(VideoAllowance::Left(VideoPlacement::Revive), limit);
    EXPECT_EQ(VideoAllowance::ButtonText(VideoPlacement::Revive), "Watch video (" + std::to_string(limit) + " left)");
    // Puts the clock back before both local clocks go out of scope; later tests would otherwise
    // read a dead object.
    Engine::WallClock::Use(nullptr);
}

TEST_F(ShopTest, APurchaseIsOneExchange) {
    shop->OpenTab(1);
    Frames(2);
    ShopItemUI* crate = Item("Armoury crate");
    ASSERT_NE(crate, nullptr);
    // The exact price, so the purchase goes through and its steps can be counted.
    SetGold(900);
    // Twelve changes make up this purchase: one to the gold and one for each magic spear, ids 1 to
    // 11. A crate with other contents needs another number here.
    EXPECT_EQ(Testing::ExpectAllOrNothing([crate] { crate->SpendGold(); }), 12) << "the gold and eleven crafts";
}
