/*
 * Runs the shipped fight scene at a set of screen shapes and checks that its buttons and texts
 * fit. A fixture puts house adverts behind the ads interface, sets the screen size from the test
 * parameter and loads the scene. The tests then drive the fight from one state to the next and
 * measure each state through one shared check. That check looks at the buttons of the topmost
 * layer and, when no panel or advert is up, also compares them with the enemy seats. A derived
 * fixture reuses the same setup to follow the combo's gold text frame by frame.
 */
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/render_target.hpp"
#include "engine/render/world_text.hpp"
#include "engine/services/house_ad_overlay.hpp"
#include "engine/services/house_ads.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/enemies/swordman_controller.hpp"
#include "game/feedback/headshot_combo.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/progression/fight_tunables.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/mystery_reward_ui.hpp"
#include "game/screens/power_up_collection.hpp"
#include "game/screens/revive_ui.hpp"
#include "game/screens/reward_opener_ui.hpp"
#include "game/services/ads_manager.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace Valdrin;

namespace {

// A screen shape in pixels. It is the test parameter, and the suffix of each test's name is built
// from it.
struct ScreenSize {
    int Width;
    int Height;
};

// The fight's own screens at three shapes, with the house adverts: the power-up bar over the
// banner strip, the revive offer, the interstitial and the rewarded video, the panel after a won
// level and its chest. Every button visible
// in each state stays on screen, thumb-sized and clear of the others; the fight's own buttons
// also stay clear of the arena the player aims at.
class FightLayoutTest : public Testing::WorldTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // The adverts go in before the world opens, so the scene finds them when it is built. The size
    // is written on both sides of OpenWorld, so the scene is laid out at the parameter's shape
    // whatever value the opening leaves in Screen.
    void SetUp() override {
        Engine::Ads::Use(&ads);
        Engine::Screen::Width = GetParam().Width;
        Engine::Screen::Height = GetParam().Height;
        OpenWorld();
        Engine::Screen::Width = GetParam().Width;
        Engine::Screen::Height = GetParam().Height;
        Content::RegisterScenes(*_world, &Testing::ShippedConfig());
        _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        Seconds(1);
        // Enemies go on fighting while the checks run, and a player who fell would bring up the
        // lose panels. The revive test switches this off when it wants the death.
        Role::Player::Role()->IsInvulnerable = true;
    }
    // The world closes while the adverts are still installed, since its objects may use them until
    // then. The screen size is static and outlives the test, so it goes back to 1280 by 720 for
    // the tests that follow.
    void TearDown() override {
        CloseWorld();
        Engine::Ads::Use(nullptr);
        Engine::Screen::Width = 1280;
        Engine::Screen::Height = 720;
    }
    // The object must carry a RectTransform: the result is used without a null check.
    static Engine::UiRect Rect(const Engine::SceneObject& o) {
        return o.GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    // Measures one state of the screen; the state's name appears in failure messages and in the
    // picture's file name. The ASSERT lines leave only this helper, so the calling test goes on to
    // its next state after such a failure.
    void Check(const char* state) {
        const auto [w, h] = GetParam();
        const float scale = _world->FindComponent<Engine::CanvasScaler>()->ScaleFactor(w, h);
        // Only the topmost layer's buttons can be pressed: an advert over the revive panels over
        // the fight.
        std::vector<Engine::Button*> buttons;
        int top = 0;
        for (const auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->ActiveInHierarchy())
                if (auto* b = o->GetComponent<Engine::Button>()) {
                    const int layer = Layer(*b);
                    // Keeps one layer in a single pass. With layers met in the order 0, 0, 1, 0,
                    // 1, the first 1 drops both earlier zeros, the later 0 is passed over, and two
                    // buttons of layer 1 remain.
                    if (layer > top) buttons.clear();
                    if (layer >= top) buttons.push_back(b);
                    top = std::max(top, layer);
                }
        // Without a button the loops below would pass without having checked anything.
        ASSERT_GE(buttons.size(), 1u) << state;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Engine::UiRect r = Rect(buttons[i]->Object());
            const std::string& name = buttons[i]->Object().Name();
            // Half a pixel of slack on each side absorbs rounding in the scaled layout.
            EXPECT_TRUE(r.X >= -0.5f && r.Y >= -0.5f && r.Right() <= w + 0.5f && r.Bottom() <= h + 0.5f)
                << state << ": " << name << " leaves the screen";
            // The shorter side counts, taken back from pixels to canvas units: at a scale of 1.5 a
            // button 150 by 90 pixels is measured as 60.
            EXPECT_GE(std::min(r.W, r.H) / scale, Engine::Button::MIN_TOUCH_SIZE) << state << ": " << name;
            // Starting after i compares each pair once and keeps a button from being compared with
            // itself.
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                const Engine::UiRect o = Rect(buttons[j]->Object());
                const Engine::UiRect in = r.Intersect(o);
                // An overlap counts only when it is more than half a pixel both wide and high, so
                // buttons that share an edge pass.
                EXPECT_FALSE(in.W > 0.5f && in.H > 0.5f) << state << ": " << name << " and " << buttons[j]->Object().Name();
            }
        }
        // With a panel or an advert on top the player is not aiming, so its buttons may lie over
        // the arena.
        if (top == 0) CheckArenaClear(state, buttons);
        // Pictures are written only when the variable names a folder. The revive state at 1280 by
        // 720 becomes fight_1280x720_revive.png.
        if (const char* dir = std::getenv("VALDRIN_FIGHT_SHOTS")) {
            auto target = Engine::RenderTarget::CreateOffscreen(w, h);
            ASSERT_NE(target, nullptr);
            Engine::Canvas& paint = target->GetCanvas();
            paint.Clear({0, 0, 0});
            Engine::DrawWorld(*_world, paint, *Engine::Camera::Main(), scale);
            paint.Flush();
            target->SavePng(std::filesystem::path(dir) /
                            ("fight_" + std::to_string(w) + "x" + std::to_string(h) + "_" + state + ".png"));
        }
    }
    // Every seat an enemy may stand on, from the foot of its stone to its health bar and half a
    // column either side, and the swordmen's walk along the ground from the screen's right edge
    // to where they stop by the player: nothing the player aims at hides under a button, and a
    // drag started beside an enemy never lands on one.
    void CheckArenaClear(const char* state, const std::vector<Engine::Button*>& buttons) {
        const Engine::Camera& cam = *Engine::Camera::Main();
        // Turns two opposite world corners into a screen rectangle. The minimum and the absolute
        // difference make the order of the corners irrelevant, so it does not matter if an axis
        // runs the other way on the screen.
        auto onScreen = [&](Engine::Vec2 a, Engine::Vec2 b) {
            const Engine::Vec2 p = cam.WorldToScreen(a), q = cam.WorldToScreen(b);
            return Engine::UiRect{std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x),
                                  std::fabs(q.y - p.y)};
        };
        // Distances in world units. A seat at (5, 1) covers x from 3 to 7 and y from -1 to 7.
        constexpr float STONE = 2, REACH = 6, HALF_COLUMN = 2;
        std::vector<std::pair<std::string, Engine::UiRect>> areas;
        const auto& director = Manager::EnemyManager::Instance();
        const int seats =
            Utilities::GameConst::MAXIMUM_ENEMY_PER_ROW * Utilities::GameConst::MAXIMUM_ENEMY_PER_COLUMN;
        for (int seat = 0; seat < seats; ++seat) {
            const Engine::Vec2 at = director.SeatPosition(seat);
            areas.emplace_back("seat " + std::to_string(seat), onScreen({at.x - HALF_COLUMN, at.y - STONE},
                                                                        {at.x + HALF_COLUMN, at.y + REACH}));
        }
        const Engine::Vec2 player = Role::Player::Trans()->Position();
        // Only x is used, so the height of the screen point does not matter.
        const float rightEdge = cam.ScreenToWorld({static_cast<float>(GetParam().Width), 0}).x;
        areas.emplace_back("the swordmen's walk",
                           onScreen({player.x + Data::Fight().Enemies.SwordmanStop, player.y - STONE},
                                    {rightEdge, player.y + REACH}));
        for (const Engine::Button* b : buttons)
            for (const auto& [what, area] : areas) {
                const Engine::UiRect in = Rect(b->Object()).Intersect(area);
                EXPECT_FALSE(in.W > 0.5f && in.H > 0.5f)
                    << state << ": " << b->Object().Name() << " covers " << what;
            }
    }
    // Climbs from the button through its parents, and the nearest listed name decides. Adverts
    // give 3, the chest 2, the fight's panels 1, and a button under none of them 0. A new panel
    // that covers the fight needs its name here, or its buttons are measured together with those
    // of the fight.
    static int Layer(const Engine::Button& b) {
        for (const Engine::Transform* t = &b.Object().GetTransform(); t; t = t->Parent()) {
            const std::string& n = t->Object().Name();
            if (n == "AdInterstitial" || n == "AdVideo") return 3;
            if (n == "PopUpOpenChest") return 2;
            if (n == "PanelRevive" || n == "PanelNotice" || n == "PanelRestart" || n == "PanelReward")
                return 1;
        }
        return 0;
    }

    // Lent to the engine by pointer in SetUp, so it has to live until TearDown has taken it out
    // again.
    Engine::HouseAds ads;
};

} // namespace

// The states form a chain, each reached from the one before: fight, death, revive offer, rewarded
// video, restart panel, interstitial. The assertions between the steps make sure the intended
// screen is up before it is measured.
TEST_P(FightLayoutTest, PowerUpBarReviveAndAdvertsFitTheScreen) {
    const auto [w, h] = GetParam();
    ASSERT_TRUE(ads.BannerVisible());
    auto* bar = _world->FindComponent<Manager::PowerUpCollection>();
    EXPECT_EQ(bar->Adjusted(), bar->adjustForBannerAd)
        << "lifted for the banner exactly when it shares its edge";
    const Engine::UiRect barRect = Rect(bar->Object());
    const Engine::UiRect banner = Rect(*_world->FindComponent<Engine::HouseAdOverlay>()->Banner.Get());
    // Screen y grows downwards, so the bar's bottom edge must not be greater than the banner's
    // top.
    EXPECT_LE(barRect.Bottom(), banner.Y + 0.5f) << "the bar stands above the banner";
    EXPECT_NEAR(banner.H, Engine::Ads::BannerHeightPixels(h), 0.5f);
    Check("fight");

    Role::Player::Role()->IsInvulnerable = false;
    Role::Player::Role()->TakeDamage(nullptr, 100000, 1);
    // The offer comes a short while after the death, so the check has to wait for it.
    Seconds(0.6f);
    auto* revive = _world->FindComponent<UI::GameplayHud>()->reviveUI.Get();
    ASSERT_TRUE(revive->panelRevive->ActiveInHierarchy());
    Check("revive");

    revive->WatchAds();
    Seconds(1);
    ASSERT_EQ(ads.Current(), Engine::HouseAds::Showing::Video);
    Check("video");
    // Skipping the video earns no revival: the restart panel follows.
    ads.Skip();
    Frames(2);
    ASSERT_TRUE(revive->panelRestart->ActiveInHierarchy());
    Check("restart");

    ASSERT_TRUE(ads.IsInterstitialReady());
    ThirdSDK::AdsManager::Instance().ShowInterstitial();
    Seconds(2.5f);
    ASSERT_EQ(ads.Current(), Engine::HouseAds::Showing::Interstitial);
    Check("interstitial");
    (void)w;
}

TEST_P(FightLayoutTest, RewardPanelAndChestFitTheScreen) {
    auto* hud = _world->FindComponent<UI::GameplayHud>();
    UI::MysteryRewardUI* reward = hud->MysteryReward.Get();
    // Plays a win without a fight: it stores the level, then raises the boss's arrival and death
    // by hand. The wait carries it past the delay before the panel opens. Its ASSERT leaves only
    // the lambda, which is why the callers assert on the panel again.
    auto win = [&](int level) {
        Manager::GameData::Instance().SetLevel(level);
        UI::GameplayUI::OnBossShowOff.Invoke();
        UI::GameplayUI::OnBossDie.Invoke();
        Seconds(1.8f);
        ASSERT_TRUE(reward->Object().ActiveInHierarchy());
    };
    win(2);
    ASSERT_TRUE(reward->ButtonsShown());
    Check("reward");
    // Leaves the first win's panel, so the second win opens it anew.
    reward->OnClickNextLevel();
    // At level 4 the panel has a chest to offer, which the next line confirms before it is
    // measured.
    win(4);
    ASSERT_TRUE(reward->IsChestAvailable());
    Check("reward_chest");
    reward->StartOpening();
    // The chest's buttons come only once its opening has played, so the wait covers that.
    Seconds(6);
    ASSERT_TRUE(reward->RewardOpener->ButtonsShown());
    Check("chest");
}

// A 16:9 screen, a narrow 4:3 one and a wide 20:9 one.
INSTANTIATE_TEST_SUITE_P(Screens, FightLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{960, 720}, ScreenSize{2400, 1080}),
                         [](const auto& info) {
                             // Gives names such as 960x720; GoogleTest accepts only letters,
                             // digits and underscores in this suffix.
                             return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

// The combo's gold rises beside the player's health, never over its number, and stays on screen,
// at the usual shapes and a phone's.
class ComboTagLayoutTest : public FightLayoutTest {};

TEST_P(ComboTagLayoutTest, TheComboGoldNeverCoversTheHealthNumber) {
    const auto [w, h] = GetParam();
    // Nothing is drawn here: the canvas only serves to measure text at this screen's size.
    auto target = Engine::RenderTarget::CreateOffscreen(w, h);
    ASSERT_NE(target, nullptr);
    Engine::Canvas& paint = target->GetCanvas();
    const Engine::Camera& cam = *Engine::Camera::Main();
    // Where a world text is drawn, in pixels.
    auto drawn = [&](const Engine::WorldText& t) {
        const Engine::Vec2 at = cam.WorldToScreen(t.GetTransform().Position());
        // The text height is in world units. Subtracting two projected points cancels the camera's
        // position and leaves the height in pixels.
        const float px = std::fabs(cam.WorldToScreen({0, t.Height}).y - cam.WorldToScreen({0, 0}).y);
        const int size = static_cast<int>(std::lround(px));
        const Engine::Vec2 m = paint.MeasureText(t.Text, size, t.Bold);
        const float line = static_cast<float>(paint.LineHeight(size, t.Bold));
        // The box is centred on the text's position: a text 40 by 20 pixels at (400, 100) starts
        // at (380, 90).
        return Engine::UiRect{at.x - m.x / 2, at.y - line / 2, m.x, line};
    };
    const auto* hp = Role::Player::Trans()->Object().GetTransform().FindDeep("HpText")->Object().GetComponent<Engine::WorldText>();
    ASSERT_NE(hp, nullptr);
    // An empty text has no width, so no overlap could be found and the test would prove nothing.
    ASSERT_FALSE(hp->Text.empty());
    // A combo of 2 pays two gold, so the rising tag is recognised below by its text "+2".
    Misc::HeadshotCombo::OnCombo.Invoke(2);
    Engine::WorldText* gold = nullptr;
    for (const auto& o : _world->Objects())
        if (auto* t = o->GetComponent<Engine::WorldText>(); t && o->ActiveInHierarchy() && t->Text == "+2") gold = t;
    ASSERT_NE(gold, nullptr);
    // Takes a sample every third frame, 18 at most, and stops early once the tag is hidden.
    for (int frame = 0; frame < 54 && gold->Object().ActiveInHierarchy(); frame += 3) {
        const Engine::UiRect g = drawn(*gold), n = drawn(*hp);
        const Engine::UiRect in = g.Intersect(n);
        EXPECT_FALSE(in.W > 0.5f && in.H > 0.5f) << "frame " << frame << ": the gold covers the health number";
        EXPECT_TRUE(g.X >= 0 && g.Y >= 0 && g.Right() <= w && g.Bottom() <= h) << "frame " << frame;
        Frames(3);
    }
}

// GoogleTest runs all tests of a suite with each of its instantiations, so the derived fixture is
// what gives this test its own list of shapes.
INSTANTIATE_TEST_SUITE_P(Screens, ComboTagLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}, ScreenSize{1024, 768},
                                           ScreenSize{844, 390}),
                         [](const auto& info) {
                             return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });
