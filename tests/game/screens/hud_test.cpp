/*
 * Plays the shipped fight scene through its HUD: progress, gold, pause, death, win and the way out
 * again. The fixture stores a level, loads the scene and counts enemy spawns and restarts through
 * static events. Tests then kill enemies, raise game events by hand or press panel buttons, and
 * let time run in frames or seconds before they look at the result. Many checks sit just before
 * and just after a delay, so the waits belong together and cannot be changed one at a time. The
 * level is stored counting from 0 and shown counting from 1.
 */
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/render_target.hpp"
#include "engine/services/recording_analytics.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/gameplay_hud_layout.hpp"
#include "game/content/scenes.hpp"
#include "game/feedback/headshot_combo.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/screens/fight_report.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/gold_counter.hpp"
#include "game/screens/revive_ui.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/throw_hint.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/trace_capture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Valdrin;
using UI::GameplayHud;
using UI::GameplayUI;

namespace {

// The real fight scene with its enemy waves, run by the HUD instead of the stand-in level flow.
class HudTest : public Testing::WorldTest {
protected:
    // Seats and gear are drawn from the shared source, seeded afresh by each world.
    void Start(int level = 0) {
        // Opens a world only when there is none, so a test can close its world and call Start
        // again.
        if (!_world) OpenWorld();
        // The level has to be in the save before the scene loads, because the fight begins at the
        // stored level.
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, level);
        Content::RegisterScenes(*_world, &Testing::ShippedConfig());
        // Subscribed before the load, so a spawn during the scene's first frames is counted as
        // well.
        Manager::EnemyManager::OnEnemySpawned.Subscribe(this,
                                                        [this](Utilities::CommonEnemyType) { ++_spawned; });
        GameplayUI::OnNewGameplay.Subscribe(this, [this] { ++_newGameplays; });
        _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        hud = _world->FindComponent<GameplayHud>();
        ASSERT_NE(hud, nullptr);
        Frames(1);
        // Keeps the player standing through long waits; tests about dying switch it off.
        Role::Player::Role()->IsInvulnerable = true;
    }
    // The events are static while their callbacks point into this fixture, so they must go before
    // it does. One test also calls this by hand between its cases, and GoogleTest then calls it
    // once more, so it has to bear running with the world already closed.
    void TearDown() override {
        Manager::EnemyManager::OnEnemySpawned.Unsubscribe(this);
        GameplayUI::OnNewGameplay.Unsubscribe(this);
        CloseWorld();
        Engine::Analytics::Use(nullptr);
    }

    std::vector<Role::EnemyRole*> Alive() { return Testing::LiveEnemies(*_world); }
    // Null while no boss is on the field.
    Role::EnemyRole* Boss() {
        for (auto* e : Alive())
            if (e->IsBoss) return e;
        return nullptr;
    }
    // Kills every normal enemy as it comes until the boss stands and has announced itself.
    Role::EnemyRole* PlayToBoss() {
        // Gives up after 7200 frames and returns null, so a fight that never brings its boss fails
        // the caller's assertion and does not hang.
        for (int frame = 0; frame < 60 * 120; ++frame) {
            Frames(1);
            if (auto* boss = Boss()) {
                // Two more frames let the boss's announcement reach the HUD before the caller
                // looks at it.
                Frames(2);
                return boss;
            }
            // Alive returns a list of its own, so killing enemies does not disturb the loop. The
            // boss is never hit here, since the method has returned by then.
            for (auto* e : Alive())
                e->TakeDamage(nullptr, 100000, 1);
        }
        return nullptr;
    }
    // Calls the button's click directly and not through the pointer, so it also works on a button
    // that is covered; where buttons lie is the layout test's concern.
    void Press(const Engine::Ref<Engine::SceneObject>& panel, const char* button) {
        Engine::Transform* t = panel->GetTransform().FindDeep(button);
        ASSERT_NE(t, nullptr) << button;
        t->Object().GetComponent<Engine::Button>()->Click();
    }
    // A missing object counts as hidden, and so does one whose parent is switched off.
    static bool Shown(const Engine::Ref<Engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
    int Level() { return Manager::GameData::Instance().CurrentLevel(); }

    Engine::RecordingAnalytics _analytics;
    // Set by Start and valid only while that scene lives; going home destroys the HUD behind it.
    GameplayHud* hud = nullptr;
    int _spawned = 0;
    int _newGameplays = 0;
};

TEST_F(HudTest, LevelNumbersAndProgressFill) {
    Start(0);
    EXPECT_EQ(hud->currentLevelText->Text, "1");
    EXPECT_EQ(hud->nextLevelText->Text, "2");

    struct Case {
        int Dead, Total;
        float Fill;
    };
    // Three of twelve dead gives 0.25. With a total of 0 the bar must be empty, also when enemies
    // are reported dead, so there is no division by zero.
    for (const Case c : {Case{3, 12, 0.25f}, Case{12, 12, 1}, Case{0, 12, 0}, Case{0, 0, 0}, Case{4, 0, 0}}) {
        // Starts from half full, so an expected 0 has to be written by the event and cannot be
        // left over from the case before.
        hud->progressFillLv->SetAmount(0.5f);
        GameplayUI::OnProgressLevelChange.Invoke(c.Dead, c.Total);
        EXPECT_FLOAT_EQ(hud->progressFillLv->Amount(), c.Fill) << c.Dead << "/" << c.Total;
    }
}

TEST_F(HudTest, ComboGoldIsCappedAtEightAndTheBossBarEasesToItsShare) {
    Testing::TraceCapture trace;
    Start(0);
    auto& data = Manager::GameData::Instance();
    // A combo of 12 is cut to 8 gold, while 3 pays its full 3.
    for (auto [combo, bonus] : {std::pair{12, 8}, std::pair{3, 3}}) {
        const int before = data.Gold();
        Misc::HeadshotCombo::OnCombo.Invoke(combo);
        EXPECT_EQ(data.Gold() - before, bonus) << "combo " << combo;
        // The trace keeps the events of earlier passes, so the last one belongs to this combo.
        const auto gold = trace.Events("gold");
        ASSERT_FALSE(gold.empty()) << "combo " << combo;
        EXPECT_EQ(gold.back()["delta"], bonus);
        EXPECT_EQ(gold.back()["total"], data.Gold());
    }

    GameplayUI::OnBossShowOff.Invoke();
    EXPECT_TRUE(Shown(hud->hpBossBar));
    EXPECT_FALSE(Shown(hud->progressArea));
    EXPECT_FLOAT_EQ(hud->hpBossImage->Amount(), 1);
    // 300 of 1200 health is a quarter. Three frames later the bar must still be above it, and
    // after a further quarter of a second it must have arrived.
    GameplayUI::OnHpBossChange.Invoke(300, 1200);
    Frames(3);
    EXPECT_GT(hud->hpBossImage->Amount(), 0.25f) << "eases rather than jumps";
    Seconds(0.25f);
    EXPECT_NEAR(hud->hpBossImage->Amount(), 0.25f, 1e-4);
    // Health below zero would give a negative share; the bar has to stop at 0.
    GameplayUI::OnHpBossChange.Invoke(-40, 1200);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(hud->hpBossImage->Amount(), 0) << "overkill shows an empty bar";
}

// Everything scaled stands still while the pause panel is up, and runs on after it.
TEST_F(HudTest, PauseFreezesTheFightAndResumeContinuesIt) {
    Start(3);
    Seconds(2);
    ASSERT_EQ(_spawned, 1);
    Role::EnemyRole* enemy = Alive().front();
    Engine::Transform* head = enemy->GetTransform().FindDeep("Head");
    ASSERT_NE(head, nullptr);
    enemy->TakeDamage(nullptr, 100000, 1); // collapses; the next one is due 2.5 s later
    Frames(3);

    hud->Pause(true);
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_EQ(_world->GetClock().TimeScale(), 0);
    // Compared exactly further down: while paused the game clock may not move at all, not even by
    // a rounding step.
    const double gameTime = _world->GetClock().GameTime();
    const Engine::Vec2 falling = head->Position();
    // Seconds keeps running frames while the game's time stands still. The five seconds are longer
    // than the 2.5 the next spawn is waiting for, so a timer that ignored the pause would fire
    // here.
    Seconds(5);
    EXPECT_EQ(_world->GetClock().GameTime(), gameTime);
    EXPECT_EQ(_spawned, 1) << "no spawn while paused";
    EXPECT_EQ(head->Position().x, falling.x);
    EXPECT_EQ(head->Position().y, falling.y) << "the collapsing body hangs still";

    Press(hud->panelPause, "Resume");
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_EQ(_world->GetClock().TimeScale(), 1);
    Seconds(0.5f);
    EXPECT_NE(head->Position().y, falling.y) << "the body falls on";
    // Little more than half a second of the 2.5 has passed in game time, so the second enemy is
    // not due yet; the 2.2 seconds that follow take it past the mark.
    EXPECT_EQ(_spawned, 1);
    Seconds(2.2f);
    EXPECT_EQ(_spawned, 2) << "the pending spawn ran out the rest of its pause";
}

// The fight shows the player's gold on one counter, and a pause stops it counting: it takes up
// where it was once the fight resumes.
TEST_F(HudTest, OneGoldCounterThatAPauseFreezes) {
    Start(0);
    std::vector<UI::GoldCounter*> counters;
    for (const auto& o : _world->Objects())
        if (auto* c = o->GetComponent<UI::GoldCounter>()) counters.push_back(c);
    // A second counter would show the same gold twice and could run at its own pace.
    ASSERT_EQ(counters.size(), 1u);
    UI::GoldCounter* counter = counters.front();
    const int before = Manager::GameData::Instance().Gold();
    EXPECT_EQ(counter->ShownGold(), before);

    hud->Pause(true);
    Manager::GameData::Instance().AddGold(100);
    Seconds(1);
    EXPECT_EQ(counter->ShownGold(), before) << "frozen while paused";
    Press(hud->panelPause, "Resume");
    // A few frames after the resume the counter must be between the old and the new amount.
    // Reaching the end at once would mean it had counted on behind the panel.
    Frames(6);
    EXPECT_GT(counter->ShownGold(), before);
    EXPECT_LT(counter->ShownGold(), before + 100) << "counts on from where it stood";
    Seconds(0.5f);
    EXPECT_EQ(counter->ShownGold(), before + 100);
}

// The home screen turns the back key on for its popups; a fight must not inherit it, or the key
// would close the fight's popups under the player.
TEST_F(HudTest, TheFightTurnsOffTheBackKeyTheHomeScreenLeftOn) {
    // Puts the static flag in the state the home screen leaves it in.
    UI::ScreenTransition::BackKeyEnabled = true;
    Start(0);
    EXPECT_FALSE(UI::ScreenTransition::BackKeyEnabled);
}

TEST_F(HudTest, FocusLossPausesUnlessAnotherScreenIsUp) {
    Start(0);
    Seconds(1);
    // Stands for the application losing the focus; passing false gives it back.
    _world->SetApplicationPaused(true);
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_EQ(_world->GetClock().TimeScale(), 0);
    _world->SetApplicationPaused(false);
    EXPECT_TRUE(hud->IsPaused()) << "the player resumes, not the focus";
    Press(hud->panelPause, "Resume");

    // The player dies: the revive offer comes, and a focus loss must not cover it.
    Role::Player::Role()->IsInvulnerable = false;
    Role::Player::Role()->TakeDamage(nullptr, 100000, 1);
    // The two waits enclose the offer's delay: still hidden after 0.4 seconds, up by 0.6.
    Seconds(0.4f);
    EXPECT_FALSE(Shown(hud->reviveUI->panelRevive));
    Seconds(0.2f);
    ASSERT_TRUE(Shown(hud->reviveUI->panelRevive));
    _world->SetApplicationPaused(true);
    EXPECT_FALSE(hud->IsPaused());
    EXPECT_EQ(_world->GetClock().TimeScale(), 1);
    _world->SetApplicationPaused(false);
    Press(hud->reviveUI->panelRevive, "Cancel");
    ASSERT_TRUE(Shown(hud->reviveUI->panelRestart));

    // The restart panel's restart: a new player, the level from its first enemy.
    Role::PlayerRole* dead = Role::Player::Role();
    // Spawns are compared with this count, since the fight before the death has already added
    // some.
    const int before = _spawned;
    Press(hud->reviveUI->panelRestart, "Restart");
    EXPECT_FALSE(Shown(hud->reviveUI->panelRestart));
    EXPECT_NE(Role::Player::Role(), dead);
    // Loading the scene does not raise this event, so the single count comes from the restart.
    EXPECT_EQ(_newGameplays, 1);
    Seconds(1);
    EXPECT_EQ(_spawned, before + 1);
    EXPECT_EQ(Level(), 0);
}

TEST_F(HudTest, BossDeathRaisesTheLevelOnceAndOpensTheWinPanel) {
    Start(0);
    Role::EnemyRole* boss = PlayToBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(Shown(hud->hpBossBar));
    EXPECT_FALSE(hud->bossNameText->Text.empty());
    boss->TakeDamage(nullptr, 100000, 1);
    // Both reports arrive before the win panel's delay is over; only one may raise the level.
    GameplayUI::OnBossDie.Invoke(); // a second report of the same death
    EXPECT_FALSE(GameplayUI::AllowPauseLogic);
    EXPECT_EQ(Level(), 1) << "the win is stored at the boss's death, not when the panel opens";
    // The default of -1 tells a level that was never saved from a stored one.
    EXPECT_EQ(Utilities::GameSaver::GetInt(Utilities::GameKey::KEY_LEVEL, -1), 1);
    // The panel comes about a second after the boss's death: hidden at 0.9 seconds, open at 1.1.
    // The loss of focus in between must neither pause the game nor hold up the panel.
    Seconds(0.9f);
    EXPECT_FALSE(Shown(hud->panelReward));
    _world->SetApplicationPaused(true);
    EXPECT_FALSE(hud->IsPaused()) << "no pause between the boss's death and the next level";
    _world->SetApplicationPaused(false);
    Seconds(0.2f);
    EXPECT_EQ(Level(), 1);
    EXPECT_TRUE(Shown(hud->panelReward));
    EXPECT_EQ(hud->currentLevelText->Text, "2");
    EXPECT_EQ(hud->nextLevelText->Text, "3");
    // Long enough for a second, late level end to show itself, if the repeated report had started
    // one.
    Seconds(3);
    EXPECT_EQ(Level(), 1) << "raised once";

    const int before = _spawned;
    Press(hud->panelReward, "NextLevel");
    EXPECT_FALSE(Shown(hud->panelReward));
    EXPECT_TRUE(GameplayUI::AllowPauseLogic);
    Seconds(1.5f);
    EXPECT_EQ(_spawned, before + 1) << "the next level's first enemy";
    EXPECT_EQ(hud->progressFillLv->Amount(), 0);
    EXPECT_TRUE(Shown(hud->progressArea));
}

TEST_F(HudTest, TheNextLevelFromTheWinPanelReportsItsStart) {
    // Installed before Start, so a start report sent while the scene loads would be recorded as
    // well.
    Engine::Analytics::Use(&_analytics);
    Start(0);
    Role::EnemyRole* boss = PlayToBoss();
    ASSERT_NE(boss, nullptr);
    boss->TakeDamage(nullptr, 100000, 1);
    Seconds(1.5f);
    ASSERT_TRUE(Shown(hud->panelReward));
    const Engine::RecordingAnalytics::Event start{"level_status", {{"1", "Start"}}};
    auto& events = _analytics.Events;
    // The win alone must not report the next level; only the button that begins it does.
    EXPECT_EQ(std::count(events.begin(), events.end(), start), 0);
    Press(hud->panelReward, "NextLevel");
    EXPECT_EQ(std::count(events.begin(), events.end(), start), 1) << "level 1 (shown as 2) starts";
}

// A restart or the way home in the second after the boss fell: the win stays, stored once, and
// the reward panel never opens later.
TEST_F(HudTest, RestartAndHomeCancelThePendingLevelEnd) {
    struct Case {
        const char* Name;
        std::function<void(GameplayHud&)> Act;
    };
    // Each case leaves the fight by another way, and each must cancel the level end that is still
    // waiting.
    const Case cases[] = {
        {"pause panel restart",
         [](GameplayHud& h) {
             h.Pause(true);
             h.ResetPlay();
         }},
        {"restart panel restart", [](GameplayHud& h) { h.Restart(); }},
        {"home", [](GameplayHud& h) { h.GoHome(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(0);
        Role::EnemyRole* boss = PlayToBoss();
        ASSERT_NE(boss, nullptr);
        boss->TakeDamage(nullptr, 100000, 1);
        // Half a second lies inside the delay of about a second, so the level end is still pending
        // when the case acts.
        Seconds(0.5f);
        ASSERT_TRUE(hud->HasPendingLevelEnd());
        // Outside a frame the way home loads the menu at once and takes the HUD with it.
        Engine::Ref<GameplayHud> alive(hud);
        c.Act(*hud);
        EXPECT_EQ(_world->GetClock().TimeScale(), 1);
        // The reference turns empty once the HUD is destroyed, so the HUD is asked only if it
        // outlived the action.
        if (alive) {
            EXPECT_FALSE(alive->HasPendingLevelEnd());
        }
        // Waits well past the moment the panel would have opened, so a call that was not cancelled
        // would be seen.
        Seconds(3);
        EXPECT_EQ(Level(), 1);
        EXPECT_EQ(Utilities::GameSaver::GetInt(Utilities::GameKey::KEY_LEVEL, -1), 1);
        // After going home the HUD no longer exists, so this branch looks only at the world.
        if (std::string(c.Name) == "home") {
            EXPECT_EQ(_world->ActiveSceneName(), Utilities::GameConst::MAIN_MENU_SCENE);
        } else {
            EXPECT_FALSE(Shown(hud->panelReward));
            EXPECT_TRUE(GameplayUI::AllowPauseLogic);
            EXPECT_GT(_spawned, 0);
        }
        // Closes this case's world and clears the counters, so the next case starts a fight of its
        // own and no longer holds the old HUD.
        TearDown();
        hud = nullptr;
        _spawned = _newGameplays = 0;
    }
}

TEST_F(HudTest, AfterADeathThePauseIsRefusedAndARestartKeepsTheRestartPanelClosed) {
    Start(0);
    Seconds(1);
    Role::Player::Role()->IsInvulnerable = false;
    Role::Player::Role()->TakeDamage(nullptr, 100000, 1);
    // The player is down but the revive offer is not up yet. A pause taken in this gap would stop
    // the clock that the offer waits on.
    Seconds(0.2f);
    hud->Pause(true);
    EXPECT_FALSE(hud->IsPaused()) << "the lose flow owns the screen once the player fell";
    EXPECT_EQ(_world->GetClock().TimeScale(), 1);
    hud->Restart();
    // Longer than the offer's delay, so an offer left over from the old fight would have appeared
    // by now.
    Seconds(1);
    EXPECT_FALSE(Shown(hud->reviveUI->panelRestart));
    EXPECT_FALSE(Shown(hud->reviveUI->panelRevive)) << "the offer's call went with the restart";
    ASSERT_NE(Role::Player::Role(), nullptr);
    EXPECT_TRUE(Role::Player::Role()->IsAlive());
}

// Lays the interface out at three screen shapes, checks it stays on screen and clear of the
// gold counter, and leaves pictures in /tmp to look at.
TEST_F(HudTest, LayoutFitsCommonScreens) {
    Start(0);
    struct Size {
        int W, H;
    };
    for (const Size s : {Size{1280, 720}, Size{960, 720}, Size{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(s.W) + "x" + std::to_string(s.H));
        Engine::Screen::Width = s.W;
        Engine::Screen::Height = s.H;
        auto target = Engine::RenderTarget::CreateOffscreen(s.W, s.H);
        ASSERT_NE(target, nullptr);
        // The pause panel is the first thing measured and drawn; the two frames let the layout
        // follow the new screen size.
        hud->Pause(true);
        Frames(2);
        auto inside = [&](const char* what, const Engine::UiRect& r) {
            EXPECT_GE(r.X, 0) << what;
            EXPECT_GE(r.Y, 0) << what;
            EXPECT_LE(r.Right(), static_cast<float>(s.W) + 0.5f) << what;
            EXPECT_LE(r.Bottom(), static_cast<float>(s.H) + 0.5f) << what;
        };
        // Without a child name it measures the object itself, otherwise the named object below it,
        // which must exist.
        auto rect = [](Engine::SceneObject* o, const char* child = nullptr) {
            if (child) o = &o->GetTransform().FindDeep(child)->Object();
            return o->GetComponent<Engine::RectTransform>()->ScreenRect();
        };
        const Engine::UiRect progress = rect(hud->progressArea.Get());
        const Engine::UiRect pause = rect(&hud->Object(), "PauseButton");
        inside("progress", progress);
        inside("pause button", pause);
        inside("pause panel", rect(hud->panelPause.Get(), "Panel"));
        EXPECT_GT(rect(hud->panelPause.Get(), "Panel").Y, progress.Bottom())
            << "the panel leaves the level in view";
        inside("home button", rect(hud->panelPause.Get(), "Home"));
        EXPECT_LT(progress.Right(), pause.X) << "the pause button stays clear of the progress bar";
        const float scale = _world->FindComponent<Engine::CanvasScaler>()->ScaleFactor(s.W, s.H);
        // The two numbers are canvas units, so they are scaled to pixels before the comparison: at
        // a scale of 1.5 the bar must start beyond 372.
        EXPECT_GT(progress.X, (28 + 220) * scale) << "clear of the gold counter";

        auto draw = [&](const std::string& name) {
            auto& canvas = target->GetCanvas();
            canvas.Clear({0, 0, 0});
            Engine::DrawWorld(*_world, canvas, *Engine::Camera::Main(), scale);
            canvas.Flush();
            EXPECT_TRUE(target->SavePng("/tmp/valdrin_hud_" + name + "_" + std::to_string(s.W) + "x" +
                                        std::to_string(s.H) + ".png"));
        };
        draw("pause");
        // Time has to run again, or the boss bar would not ease to its new share in the wait
        // below.
        Press(hud->panelPause, "Resume");
        GameplayUI::OnBossShowOff.Invoke();
        GameplayUI::OnHpBossChange.Invoke(700, 1200);
        Seconds(0.3f);
        inside("boss bar", rect(hud->hpBossBar.Get()));
        draw("boss");
        // Ends the boss's part of the display, so the next picture shows the level's progress at
        // two of three.
        hud->ResetLevelStatus();
        GameplayUI::OnProgressLevelChange.Invoke(2, 3);
        Frames(2);
        draw("fight");
        // Switched on directly to look at its layout; no win is played and no level is raised. It
        // is hidden again before the next size.
        hud->panelReward->SetActive(true);
        Frames(1);
        inside("next level button", rect(hud->panelReward.Get(), "NextLevel"));
        draw("reward");
        hud->panelReward->SetActive(false);
    }
}

} // namespace

// The first fight teaches the throw until the first spear leaves; the save keeps that, so the
// next fight (and any later level) shows nothing.
TEST_F(HudTest, TheThrowHintShowsOnTheFirstFightUntilTheFirstThrowAndOnlyOnce) {
    Start(0);
    auto* hint = _world->FindComponent<UI::ThrowHint>();
    ASSERT_NE(hint, nullptr);
    Frames(30);
    EXPECT_TRUE(hint->Showing());
    Role::PlayerRole* player = Role::Player::Role();
    // The spear does not leave at once: the attack stays pending while the throw is played, and
    // the hint has to last that long.
    player->Attack(900);
    ASSERT_TRUE(player->AttackPending());
    // The limit of 60 frames keeps the loop from running for ever if the spear never leaves; the
    // check on the hint after it would then fail.
    for (int i = 0; i < 60 && player->AttackPending(); ++i) {
        EXPECT_TRUE(hint->Showing()) << "until the spear leaves the hand";
        Frames(1);
    }
    Frames(1);
    EXPECT_FALSE(hint->Showing());
    // The stored 1 is what keeps the hint away when the scene is loaded again below.
    EXPECT_EQ(Utilities::GameSaver::GetInt(Utilities::GameKey::KEY_THROW_HINT, 0), 1);

    _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
    Frames(30);
    // A hidden hint is not found: only a shown one is.
    EXPECT_EQ(_world->FindComponent<UI::ThrowHint>(), nullptr) << "learnt once";

    CloseWorld();
    Start(3);
    Frames(30);
    EXPECT_EQ(_world->FindComponent<UI::ThrowHint>(), nullptr) << "a later level never teaches";
}

// The end panels say how the fight ended: the restart panel names what killed the player and
// how to stand against it; the win panel what the level earned.
TEST_F(HudTest, TheEndPanelsSayHowTheFightEnded) {
    struct Case {
        Utilities::CommonEnemyType Kind;
        const char* Boss;
        const char* Says;
    };
    // An empty boss name gives the kind with its article, as in "a wizard's"; a given name takes
    // its place, as in the bomber's case.
    const Case cases[] = {{Utilities::CommonEnemyType::Wizard, "", "Killed by a wizard's fireball."},
                          {Utilities::CommonEnemyType::Archer, "", "Killed by an archer's arrow."},
                          {Utilities::CommonEnemyType::Bomber, "Mordo Blackpowder", "Killed by Mordo Blackpowder's bomb."},
                          {Utilities::CommonEnemyType::Swordman, "", "Killed by a swordman's blade."},
                          {Utilities::CommonEnemyType::Caster, "", "Killed by a caster's spear."}};
    for (const Case& c : cases) {
        const std::string line = UI::FightReport::LoseLine(static_cast<int>(c.Kind), c.Boss);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // line begins with the expected words.
        EXPECT_EQ(line.rfind(c.Says, 0), 0u) << line;
        EXPECT_NE(line.find("<br>"), std::string::npos) << "and a line of advice: " << line;
    }
    // 64.4 seconds are shown as whole minutes and seconds, with the seconds padded to two digits:
    // 1:04.
    EXPECT_EQ(UI::FightReport::WinLine(53, 3, 64.4f), "Gold +53    Headshots 3    Time 1:04");

    Start(0);
    auto* report = _world->FindComponent<UI::FightReport>();
    ASSERT_NE(report, nullptr);
    // Runs until the first enemy arrives, for at most 3600 frames.
    for (int frame = 0; frame < 60 * 60 && Alive().empty(); ++frame) Frames(1);
    ASSERT_FALSE(Alive().empty());
    // The first level has archers only: the first one stands in for a wizard.
    Role::EnemyRole* wizard = Alive().front();
    wizard->type = Utilities::CommonEnemyType::Wizard;
    ASSERT_NE(wizard, nullptr);
    // The wizard is handed over as the one who casts it, which ties the weapon to the kind of
    // enemy the report has to name.
    Engine::SceneObject* fireball =
        Manager::Factory::Instance().CreateFireball(0, wizard->GetTransform(), 0, wizard);
    ASSERT_NE(fireball, nullptr);
    Role::PlayerRole* player = Role::Player::Role();
    player->IsInvulnerable = false;
    // The weapon goes in with the blow, unlike the null used elsewhere for a plain kill, because
    // the report has to learn from it who struck.
    player->TakeDamage(fireball->GetComponent<Weapon::BaseWeapon>(), 100000, 1);
    EXPECT_EQ(report->LoseText->Text.rfind("Killed by a wizard's fireball.", 0), 0u) << report->LoseText->Text;
}
