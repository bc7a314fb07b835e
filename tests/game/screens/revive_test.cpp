/*
 * Plays out what follows the player's death in the fight scene: a countdown offering a revive for
 * gold or a video, the notices that pause it, and the restart panel that takes over. The fixture
 * loads the scene and keeps pointers to the hud and to the revive screen it holds. Tests kill the
 * player, let scripted time pass until the offer is due, press buttons by name, then read panels,
 * count, gold and live players. That order matters, since the offer opens only about half a second
 * after the death.
 */
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_data.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/open_by_name.hpp"
#include "game/screens/revive_ui.hpp"
#include "tests/support/scripted_services_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <gtest/gtest.h>

using namespace Valdrin;
using UI::ReviveUI;
namespace GameConst = Utilities::GameConst;

namespace {

// The fight scene with scripted adverts and network: the revive offer after a death.
class ReviveTest : public Testing::ScriptedServicesTest {
protected:
    // A failed ASSERT here also keeps the test body from running, so tests use hud and revive
    // without checking them for null.
    void SetUp() override {
        ScriptedServicesTest::SetUp();
        LoadShippedScene(GameConst::GAMEPLAY_SCENE);
        hud = _world->FindComponent<UI::GameplayHud>();
        ASSERT_NE(hud, nullptr);
        revive = hud->reviveUI.Get();
        ASSERT_NE(revive, nullptr);
        Seconds(1);
    }
    // Clears the invulnerable flag first so that it can't stop the hit. A failed ASSERT returns
    // from this helper only, and the calling test carries on.
    void Die() {
        Role::PlayerRole* p = Role::Player::Role();
        ASSERT_NE(p, nullptr);
        p->IsInvulnerable = false;
        p->TakeDamage(nullptr, 100000, 1);
        ASSERT_FALSE(p->IsAlive());
    }
    // Looks for the name at any depth below the panel and clicks the component directly, with no
    // pointer event. The object found must carry a Button.
    void Press(const Engine::Ref<Engine::SceneObject>& panel, const char* button) {
        Engine::Transform* t = panel->GetTransform().FindDeep(button);
        ASSERT_NE(t, nullptr) << button;
        t->Object().GetComponent<Engine::Button>()->Click();
    }
    bool Offering() const { return revive->panelRevive->ActiveInHierarchy(); }
    bool Restarting() const { return revive->panelRestart->ActiveInHierarchy(); }
    std::string Count() const { return revive->countDownText->Text; }
    // Counts a dead player too, as long as its object isn't destroyed. A result of 2 means that a
    // revive and a restart each made one.
    int Players() const {
        int n = 0;
        for (const auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->GetComponent<Role::PlayerRole>()) ++n;
        return n;
    }
    // Asks for the role afresh each time, because a revive or restart can put another player in
    // its place.
    bool PlayerAlive() const { return Role::Player::Role() && Role::Player::Role()->IsAlive(); }
    // AddGold takes a difference, so a lower target passes a negative one: from 150 held,
    // SetGold(99) adds -51.
    void SetGold(int gold) {
        auto& data = Manager::GameData::Instance();
        data.AddGold(gold - data.Gold());
    }

    UI::GameplayHud* hud = nullptr;
    ReviveUI* revive = nullptr;
};

} // namespace

TEST_F(ReviveTest, TheOfferCountsDownInRealTimeThenTheRestartPanelTakesOver) {
    Die();
    Seconds(0.4f);
    EXPECT_FALSE(Offering());
    Seconds(0.15f);
    ASSERT_TRUE(Offering());
    EXPECT_EQ(Count(), "5");
    _world->GetClock().SetTimeScale(0); // the countdown runs on in real time
    Seconds(1.02f);
    EXPECT_EQ(Count(), "4");
    // Zero gets a second of its own. The offer opened about 0.5 s after the death, so here it is
    // some 5.07 s old, reads 0 and is still up; one second later it has gone.
    Seconds(4);
    EXPECT_EQ(Count(), "0");
    EXPECT_TRUE(Offering());
    Seconds(1);
    EXPECT_FALSE(Offering());
    EXPECT_TRUE(Restarting());
    EXPECT_FALSE(PlayerAlive());
}

TEST_F(ReviveTest, GoldRevivesOncePerLevelAndTooLittleHoldsTheCountUntilTheNoticeCloses) {
    Testing::TraceCapture trace;
    // One short of the price, which the later drop from 250 to 150 shows to be 100.
    SetGold(99);
    Die();
    Seconds(0.55f + 2);
    EXPECT_EQ(Count(), "3");
    revive->SpendGold();
    EXPECT_EQ(revive->OpenNotice(), GameConst::POP_UP_NOT_ENOUGHT_GOLD);
    // Long enough to run the count from 3 to 0 if the notice didn't hold it.
    Seconds(3);
    EXPECT_EQ(Count(), "3") << "held while the notice is up";
    EXPECT_TRUE(hud->InBusiness());
    Press(revive->PanelNotice, "Ok");
    EXPECT_EQ(Count(), "3");
    // Closing the notice resumes the count at 3 instead of starting it over, so one more second
    // gives 2.
    Seconds(1.02f);
    EXPECT_EQ(Count(), "2");

    SetGold(250);
    Press(revive->panelRevive, "Gold");
    EXPECT_TRUE(PlayerAlive());
    EXPECT_EQ(Role::Player::Role()->Hp, Role::Player::Role()->MaxHp);
    EXPECT_EQ(Manager::GameData::Instance().Gold(), 150);
    EXPECT_FALSE(Offering());
    EXPECT_EQ(Players(), 1);

    Seconds(1);
    Die();
    Seconds(0.6f);
    EXPECT_FALSE(Offering()) << "one revive per level";
    EXPECT_TRUE(Restarting());
    // The last event belongs to the second death, the one that got no offer.
    const auto offers = trace.Events("revive_offer");
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers.back()["result"], "none_left") << "the restart panel with no offer is traced too";

    Press(revive->panelRestart, "Restart");
    Seconds(1);
    Die();
    Seconds(0.6f);
    EXPECT_TRUE(Offering()) << "a restart gives the revive back";
}

TEST_F(ReviveTest, AVideoRevivesOnlyWhenItCompletesAndOnlyIntoItsOwnOffer) {
    struct Case {
        const char* Name;
        bool Online, Ready, Completes;
        bool Revived, Restart;
    };
    // Both rows play a video from an open offer; only its ending differs, and exactly one of
    // revival and restart panel must follow.
    const Case cases[] = {
        {"completed", true, true, true, true, false},
        {"skipped", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Die();
        Seconds(0.6f);
        ASSERT_TRUE(Offering());
        Press(revive->panelRevive, "Video");
        EXPECT_FALSE(UI::GameplayUI::AllowShowInters) << "the return from the video shows no interstitial";
        ASSERT_TRUE(ads.VideoPlaying);
        c.Completes ? ads.Complete() : ads.Skip();
        EXPECT_EQ(PlayerAlive(), c.Revived);
        EXPECT_EQ(Restarting(), c.Restart);
        EXPECT_EQ(Players(), 1);
        // The revive is good for one use per level, so each round needs a new level and a living
        // player to kill.
        hud->Restart();
        Seconds(1);
    }

    // Offline the offer stays and counts again from the top; with no video a notice holds it.
    Die();
    // Two seconds into the offer the count has left 5, so reading 5 after the offline press proves
    // that it was set back.
    Seconds(0.6f + 2);
    network.Reachable = false;
    Press(revive->panelRevive, "Video");
    EXPECT_EQ(Count(), "5");
    EXPECT_TRUE(Offering());
    EXPECT_FALSE(ads.VideoPlaying);
    network.Reachable = true;
    ads.RewardedReady = false;
    Press(revive->panelRevive, "Video");
    EXPECT_EQ(revive->OpenNotice(), GameConst::POP_UP_ADS_NOT_READY);
    ads.RewardedReady = true;
    revive->BackPopUp();

    // A video still running when the level is restarted must not revive into the new level.
    Press(revive->panelRevive, "Video");
    ASSERT_TRUE(ads.VideoPlaying);
    int respawns = 0;
    // Subscribed before the restart so that its own spawn is counted; a revive from the late video
    // would make it 2. The counter's address is the subscription key, and the handler is removed
    // before that local goes out of scope.
    Role::PlayerRole::OnPlayerRespawn.Subscribe(&respawns, [&respawns] { ++respawns; });
    hud->Restart();
    ads.Complete();
    Role::PlayerRole::OnPlayerRespawn.Unsubscribe(&respawns);
    Seconds(1);
    EXPECT_EQ(respawns, 1) << "the restart's player only";
    EXPECT_EQ(Players(), 1);
    EXPECT_TRUE(PlayerAlive());
    EXPECT_FALSE(Offering());
}

// In the half second between a death and the offer, nothing may start a level the offer then
// opens over: that revive would make a second player.
TEST_F(ReviveTest, TheHalfSecondAfterADeathIsBusyAndARestartCancelsTheOffer) {
    Die();
    Seconds(0.2f);
    EXPECT_TRUE(hud->InBusiness());
    hud->Pause(true);
    EXPECT_FALSE(hud->IsPaused());
    hud->Restart();
    // The offer was due about 0.3 s after the restart, so a call that had outlived it would have
    // opened the panel by now.
    Seconds(1);
    EXPECT_FALSE(Offering()) << "the offer's call went with the restart";
    EXPECT_FALSE(hud->InBusiness());
    // More than the price, so only the missing offer can keep the gold from being spent.
    SetGold(500);
    revive->SpendGold(); // a stale press
    Seconds(0.1f);
    EXPECT_EQ(Manager::GameData::Instance().Gold(), 500) << "no offer, nothing bought";
    EXPECT_EQ(Players(), 1);
    EXPECT_TRUE(PlayerAlive());
}

// What `shot --open` reaches on the revive screen: the offer, the restart panel and each notice
// over the held offer, with its own text.
TEST_F(ReviveTest, TheOfferItsNoticesAndTheRestartPanelOpenByName) {
    struct Case {
        const char* Name;
        bool Offer, Restart;
        const char* Notice;
        const char* Text;
    };
    const Case cases[] = {{"PanelRevive", true, false, "", ""},
                          {"PanelRestart", false, true, "", ""},
                          {GameConst::POP_UP_NOT_ENOUGHT_GOLD, true, false, GameConst::POP_UP_NOT_ENOUGHT_GOLD,
                           "Not enough gold!"},
                          {GameConst::POP_UP_ADS_NOT_READY, true, false, GameConst::POP_UP_ADS_NOT_READY,
                           "No video is ready. Try later."}};
    for (const Case& c : cases) {
        // No case kills the player, so OpenByName has to bring the screen up by itself, starting
        // from a reset one.
        revive->ResetRevive();
        ASSERT_TRUE(UI::OpenByName(*_world, c.Name)) << c.Name;
        Seconds(0.2f);
        EXPECT_EQ(Offering(), c.Offer) << c.Name;
        EXPECT_EQ(Restarting(), c.Restart) << c.Name;
        EXPECT_EQ(revive->OpenNotice(), c.Notice) << c.Name;
        if (*c.Text) {
            EXPECT_EQ(revive->NoticeText->Text, c.Text) << c.Name;
        }
    }
    EXPECT_FALSE(UI::OpenByName(*_world, "PopUpNoSuchNotice"));
}
