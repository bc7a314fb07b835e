/*
 * Checks the power-up bar of the fight scene from stored counts to the effect on the player. A
 * press on a button spends a use held in PowerUpData, or pays for one with a video or gold, then
 * runs the effect and starts a cool-down. The fixture loads the real scene and scripts the adverts
 * and the network, so each test sets those, the player's Hp and the gold before it presses. Other
 * tests cover death, the bar's place above a banner, and pickups that fly in and add a use.
 */
#include "engine/core/scene_object.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/combat/power_up_item.hpp"
#include "game/combat/power_up_transfer.hpp"
#include "game/content/layouts.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/power_up_data.hpp"
#include "game/progression/video_allowance.hpp"
#include "game/screens/power_up_collection.hpp"
#include "game/screens/power_up_ui_item.hpp"
#include "tests/support/exchange_kill.hpp"
#include "tests/support/scripted_services_fixture.hpp"

#include <gtest/gtest.h>

using namespace Valdrin;
using Data::PowerUpData;
using UI::PowerUpUIItem;

namespace {

// The ids serve as index into the power-up sheet, as number of the button and as suffix of the
// stored key: healing is kept under powerup_0.
constexpr int HEALING = 0;
constexpr int PROTECTION = 1;

// The fight scene's power-up bar with scripted adverts and network.
class PowerUpTest : public Testing::ScriptedServicesTest {
protected:
    void SetUp() override {
        ScriptedServicesTest::SetUp();
        LoadShippedScene(Utilities::GameConst::GAMEPLAY_SCENE);
        Seconds(1);
        // Keeps damage from the running fight out of the Hp values that the tests compare. The
        // death test switches it off itself.
        Role::Player::Role()->IsInvulnerable = true;
    }
    // Finds the live button by its id and gives null when the scene has none.
    PowerUpUIItem* Button(int id) {
        for (const auto& o : _world->Objects())
            if (auto* item = o->GetComponent<PowerUpUIItem>(); item && !o->IsDestroyed() && item->_id == id) return item;
        return nullptr;
    }
    Role::PlayerRole* Player() { return Role::Player::Role(); }
    // Writes the Hp directly instead of dealing damage, so it works on the invulnerable player.
    void Wound(int hp) { Player()->Hp = hp; }
    // Reaches the amount by adding the difference, which may be negative: from 500 to 200 it adds
    // -300.
    void SetGold(int gold) {
        auto& data = Manager::GameData::Instance();
        data.AddGold(gold - data.Gold());
    }
    // Takes away exactly what is held, since a larger amount would be refused. It changes the
    // count without a press, so no button starts its cool-down.
    void UseAll(int id) { PowerUpData::Instance().MinusPowerUpAt(id, PowerUpData::Instance().GetPowerUpAt(id)); }
    bool CoolOverlay(int id) { return Button(id)->artworkCoolDown->Object().ActiveSelf(); }
};

} // namespace

TEST_F(PowerUpTest, CountsStartAtTheTablesGiftsAndRefuseBadChanges) {
    auto& data = PowerUpData::Instance();
    EXPECT_EQ(data.GetPowerUpAt(HEALING), 3);
    EXPECT_EQ(data.GetPowerUpAt(PROTECTION), 2);
    EXPECT_FALSE(Utilities::GameSaver::Store().Exists("powerup_0")) << "nothing stored before the first change";
    int events = 0;
    // The counter's address serves as the subscriber's key. The event is static and outlives this
    // test, so the subscription must be removed at the end, before the counter goes out of scope.
    PowerUpData::OnPowerUpChange.Subscribe(&events, [&events](int, int) { ++events; });
    // Three refusals: a negative addition, taking 4 when 3 are held, and an id that the sheet does
    // not have. None may change a count or raise the event.
    EXPECT_FALSE(data.AddPowerUpAt(HEALING, -2));
    EXPECT_FALSE(data.MinusPowerUpAt(HEALING, 4));
    EXPECT_FALSE(data.AddPowerUpAt(7, 1));
    EXPECT_EQ(data.GetPowerUpAt(7), 0);
    EXPECT_EQ(data.GetPowerUpAt(HEALING), 3);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(data.AddPowerUpAt(HEALING, 2));
    // The fallback of -1 would show a missing key; 3 held plus 2 added must be stored as 5 right
    // away.
    EXPECT_EQ(Utilities::GameSaver::GetInt("powerup_0", -1), 5);
    EXPECT_EQ(events, 1);
    PowerUpData::OnPowerUpChange.Unsubscribe(&events);
}

TEST_F(PowerUpTest, AUseHealsOrShieldsAndCoolsDown) {
    const int maxHp = Player()->MaxHp;
    Wound(10);
    PowerUpUIItem* heal = Button(HEALING);
    heal->TakeAction();
    // Half the maximum is added, rounded down: with a maximum of 100 the Hp would go from 10 to
    // 60.
    EXPECT_EQ(Player()->Hp, 10 + maxHp / 2);
    EXPECT_EQ(heal->Amount(), 2);
    EXPECT_TRUE(CoolOverlay(HEALING));
    // Back to 10 so that a second heal, if one ran, would show.
    Wound(10);
    heal->TakeAction();
    EXPECT_EQ(Player()->Hp, 10) << "a press during the cool-down does nothing";
    Seconds(12.1f);
    EXPECT_TRUE(heal->ReadyToFire());
    EXPECT_FALSE(CoolOverlay(HEALING));

    ASSERT_FALSE(Player()->_protection->ActiveSelf());
    Button(PROTECTION)->TakeAction();
    EXPECT_TRUE(Player()->_protection->ActiveSelf());
    // 4.9 seconds and then 0.2 more put the two checks on either side of the five-second end.
    Seconds(4.9f);
    EXPECT_TRUE(Player()->_protection->ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(Player()->_protection->ActiveSelf()) << "the bubble lasts five seconds";
    EXPECT_EQ(Button(PROTECTION)->Amount(), 1);
}

// With none left a press buys one use: a video when one can play now, else gold, else a shake.
TEST_F(PowerUpTest, WithNoneLeftThePressDecidesBetweenVideoAndGold) {
    struct Case {
        const char* Name;
        bool Online, Ready;
        int Gold;
        bool Video, Healed;
        int GoldAfter;
    };
    const int price = PowerUpSheet::Get(HEALING).goldToBuy;
    // The second row has a video ready but no network, and the press still goes to gold: a video
    // needs both. The last row is a single coin short, so nothing is paid and nobody is healed.
    const Case cases[] = {
        {"online, video ready", true, true, 500, true, false, 500},
        {"offline, gold enough", false, true, 500, false, true, 500 - price},
        {"online, no video, gold enough", true, false, 500, false, true, 500 - price},
        {"offline, too little gold", false, true, price - 1, false, false, price - 1},
    };
    // Done once for all rows: a use that is bought is spent by the same press, so the count is
    // zero again for the next row.
    UseAll(HEALING);
    PowerUpUIItem* heal = Button(HEALING);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        network.Reachable = c.Online;
        ads.RewardedReady = c.Ready;
        SetGold(c.Gold);
        Wound(10);
        // The counter runs on across the rows, so only the difference belongs to this press.
        const int videos = ads.VideosShown;
        heal->TakeAction();
        EXPECT_EQ(ads.VideosShown - videos, c.Video ? 1 : 0);
        // In the video row the Hp must still be 10 here, because the effect waits for the video to
        // complete.
        EXPECT_EQ(Player()->Hp > 10, c.Healed);
        EXPECT_EQ(Manager::GameData::Instance().Gold(), c.GoldAfter);
        if (c.Video) {
            ads.Complete();
            EXPECT_GT(Player()->Hp, 10) << "the completed video runs the effect";
            EXPECT_FALSE(heal->OffersVideo()) << "after a video use the gold price is offered";
        }
        // Outlasts the cool-down, during which the next row's press would be ignored.
        Seconds(12.1f);
        // The next case starts from the video offer, as a restarted level would.
        UI::GameplayUI::OnNewGameplay.Invoke();
    }
}

// The video offer says how many of the day's power-up videos are left; with none left the gold
// price takes its place.
TEST_F(PowerUpTest, TheVideoOfferCountsTheDaysVideosAndGivesWayToGold) {
    using Data::VideoPlacement;
    using Manager::VideoAllowance;
    network.Reachable = true;
    ads.RewardedReady = true;
    UseAll(HEALING);
    PowerUpUIItem* heal = Button(HEALING);
    const int limit = VideoAllowance::Left(VideoPlacement::PowerUp);
    // One video is used up below and the offer must still show after it, so at least two are
    // needed.
    ASSERT_GT(limit, 1);
    EXPECT_EQ(heal->watchAdsText->Text, "Video: " + std::to_string(limit) + " left");
    Wound(10);
    heal->TakeAction();
    ads.Complete();
    Seconds(12.1f);
    // After a video use the button offers gold, so a new gameplay is needed to bring the video
    // offer back with its new number. With a limit of 3 it would then read 2 left.
    UI::GameplayUI::OnNewGameplay.Invoke();
    EXPECT_TRUE(heal->watchAds->ActiveSelf());
    EXPECT_EQ(heal->watchAdsText->Text, "Video: " + std::to_string(limit - 1) + " left");
    // Uses up the rest of the day directly, without playing videos; the event below makes the
    // button take notice.
    while (VideoAllowance::Left(VideoPlacement::PowerUp) > 0)
        VideoAllowance::Spend(VideoPlacement::PowerUp);
    UI::GameplayUI::OnNewGameplay.Invoke();
    EXPECT_FALSE(heal->watchAds->ActiveSelf());
    EXPECT_TRUE(heal->goldToBuyHolder->ActiveSelf());
}

TEST_F(PowerUpTest, ADeathStopsTheCoolDownAndAVideoAfterItCreditsAUse) {
    PowerUpUIItem* heal = Button(HEALING);
    heal->TakeAction();
    ASSERT_TRUE(heal->CoolingDown());
    Player()->IsInvulnerable = false;
    // Far more damage than the player has Hp, so one hit kills.
    Player()->TakeDamage(nullptr, 100000, 1);
    EXPECT_FALSE(heal->ReadyToFire());
    EXPECT_FALSE(CoolOverlay(HEALING));
    // Longer than the healing cool-down, so a timer still running from before the death would have
    // ended by now.
    Seconds(13);
    EXPECT_FALSE(heal->ReadyToFire()) << "the cool-down must not re-arm the button on a dead player";
    heal->TakeAction();
    // Of the 3 uses the first press took one; the press after death took none.
    EXPECT_EQ(heal->Amount(), 2);

    // A video for the other power-up, asked for while alive and completed after death.
    _world->FindComponent<Role::Spawner>()->SpawnPlayer();
    EXPECT_TRUE(heal->ReadyToFire());
    UseAll(PROTECTION);
    PowerUpUIItem* shield = Button(PROTECTION);
    // With no uses left this press asks for a video, which is still playing when the player dies.
    shield->TakeAction();
    ASSERT_TRUE(ads.VideoPlaying);
    Player()->IsInvulnerable = false;
    Player()->TakeDamage(nullptr, 100000, 1);
    ads.Complete();
    EXPECT_EQ(PowerUpData::Instance().GetPowerUpAt(PROTECTION), 1) << "the use is kept for later";
    EXPECT_FALSE(shield->CoolingDown());
}

// The fight's bar stands at the top, clear of the banner: it stays where it was laid out. A bar
// on the bottom edge is lifted by the loaded banner's height.
TEST_F(PowerUpTest, ABarOnTheBottomEdgeStandsAboveTheLoadedBanner) {
    ASSERT_TRUE(ads.BannerLoaded);
    auto* shipped = _world->FindComponent<Manager::PowerUpCollection>();
    EXPECT_FALSE(shipped->adjustForBannerAd);
    EXPECT_FALSE(shipped->Adjusted());
    EXPECT_EQ(shipped->powerBaseTransform->AnchoredPosition.y,
              Content::Layouts().Screen("powerups")["Bar"].Position.y);

    Engine::SceneObject* o = _world->CreateObject("BottomBar", &shipped->canvas->Object());
    auto* rect = o->AddComponent<Engine::RectTransform>();
    const float designed = -16;
    rect->Place({1, 1}, {-28, designed}, {340, 130});
    // The banner adjustment is left at its default here, and that default is on, unlike on the
    // shipped bar.
    auto* bar = o->AddComponent<Manager::PowerUpCollection>();
    bar->powerBaseTransform = rect;
    bar->canvas = shipped->canvas;
    Frames(1);
    // The canvas scale is 1280 / 1920, so 50 px become 75 units and the bar ends at -16 - 75 =
    // -91. A smaller y is higher up.
    EXPECT_TRUE(bar->Adjusted());
    // 50 px of banner on a 720 px screen, in reference units of the 1920-wide canvas.
    EXPECT_NEAR(rect->AnchoredPosition.y, designed - 50 / (1280.0f / 1920), 0.01f);
}

// A pickup's grow, wait and flight belong to its trip out of the pool: sent back mid-flight, it
// adds nothing later, and taken out again it drifts afresh instead of finishing the old flight.
TEST_F(PowerUpTest, APickupsWorkEndsWithItsTripOutOfThePool) {
    auto* transfer = Utilities::PowerUpTransfer::Instance();
    ASSERT_NE(transfer, nullptr);
    // Lists the pickups in play; inactive and destroyed ones are left out, so one that is back in
    // the pool does not count.
    auto pickups = [this] {
        std::vector<Item::PowerUpItem*> out;
        for (const auto& o : _world->Objects())
            if (auto* p = o->GetComponent<Item::PowerUpItem>(); p && !o->IsDestroyed() && o->ActiveInHierarchy()) out.push_back(p);
        return out;
    };
    transfer->Spawn(2, {0, 0}, 1);
    transfer->Spawn(HEALING, {0, 0}, 0);
    EXPECT_TRUE(pickups().empty()) << "a bad index or count makes nothing";

    auto& data = PowerUpData::Instance();
    transfer->Spawn(HEALING, {0, 2}, 1);
    ASSERT_EQ(pickups().size(), 1u);
    pickups()[0]->Collect();
    Seconds(1.2f);
    EXPECT_EQ(data.GetPowerUpAt(HEALING), 4) << "a collected pickup adds one use on arrival";
    EXPECT_TRUE(pickups().empty());

    transfer->Spawn(PROTECTION, {0, 2}, 1);
    Item::PowerUpItem* p = pickups().at(0);
    p->Collect();
    // Stops partway through the flight, before the use has been added.
    Seconds(0.3f);
    Manager::Factory::Instance().DestroyItem(&p->Object(), Utilities::GameConst::EFFECT_POOL);
    transfer->Spawn(PROTECTION, {5, 2}, 1);
    // Longer than the 1.2 seconds in which the collected pickup above arrived, so a leftover
    // flight would have landed and raised the count to 3.
    Seconds(1.5f);
    EXPECT_EQ(data.GetPowerUpAt(PROTECTION), 2) << "the first trip's flight never lands";
    ASSERT_EQ(pickups().size(), 1u);
    EXPECT_FALSE(pickups()[0]->Triggered());
    // The new trip has grown to full size, with nothing left of the scale from the flight that was
    // cut short.
    EXPECT_NEAR(pickups()[0]->GetTransform().LocalScale().x, 1, 1e-4f);
}

TEST_F(PowerUpTest, AUseBoughtWithGoldIsOneExchange) {
    UseAll(HEALING);
    // With no uses and no network, the press can only take the gold path.
    network.Reachable = false;
    SetGold(500);
    Wound(10);
    PowerUpUIItem* heal = Button(HEALING);
    EXPECT_EQ(Testing::ExpectAllOrNothing([heal] { heal->TakeAction(); }), 2) << "the gold and the use count";
}
