/*
 * Drives the home screen with pointer events and direct calls, and checks what it shows, saves and
 * reports. The fixture registers two scenes: a menu built by the game's own layout code with the
 * managers it uses, and a fight that holds only a marker object. Tests load the menu, act on it,
 * run frames so that animations and scene changes can happen, then read labels, popups, the save,
 * analytics or the trace. Some state is static and outlives a world, so the fixture resets it
 * after each test.
 */
#include "engine/core/screen.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/services/recording_analytics.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/home_screen_layout.hpp"
#include "game/feedback/scene_fader.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/game_init.hpp"
#include "game/screens/inventory_slide.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/popup_stack.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/ui_manager.hpp"
#include "game/services/init_firebase.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/trace_reader.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using Valdrin::Manager::GameData;
using Valdrin::UI::Popup;
using Valdrin::UI::PopupStack;
using Valdrin::UI::ScreenTransition;
using Valdrin::UI::UIManager;
namespace GameConst = Valdrin::Utilities::GameConst;

namespace {

// A world with the home screen as its "MainMenu" and a bare "Gameplay" that only marks itself.
class HomeScreenTest : public Valdrin::Testing::WorldTest {
protected:
    // The recorder is installed before the menu loads, so events sent while the scene starts are
    // caught too.
    void SetUp() override {
        WorldTest::SetUp();
        Engine::Analytics::Use(&analytics);
        // The scene is registered as a function that builds it, so each LoadScene makes a new set
        // of objects. References taken before a reload must not be used after it.
        _world->RegisterScene(GameConst::MAIN_MENU_SCENE, [](Engine::World& w) {
            w.CreateObject("GameInit")->AddComponent<Valdrin::Manager::GameInit>()->set =
                &Valdrin::Testing::ShippedConfig();
            w.CreateObject("GameData")->AddComponent<GameData>();
            w.CreateObject("InitFirebase")->AddComponent<Valdrin::ThirdSDK::InitFirebase>();
            w.CreateObject("SoundManager")->AddComponent<Valdrin::Manager::SoundManager>();
            Engine::SceneObject* fader = w.CreateObject("SceneFader");
            auto* cover = w.CreateObject("Cover", fader)->AddComponent<Valdrin::Utilities::FadeCover>();
            fader->AddComponent<Valdrin::Utilities::SceneFader>()->_fader = cover;
            Valdrin::Content::BuildHomeScreen(w);
        });
        // The marker is enough to show that the fight was loaded, without running one.
        _world->RegisterScene(GameConst::GAMEPLAY_SCENE, [](Engine::World& w) { w.CreateObject("FightMarker"); });
        _world->LoadScene(GameConst::MAIN_MENU_SCENE);
        // Lets the new objects start and the layout settle before a test reads a button's
        // rectangle.
        Frames(2);
    }
    // The two flags are static: left on, they would let the next test begin with the back key
    // working or with an inventory waiting to open.
    void TearDown() override {
        WorldTest::TearDown();
        Engine::Analytics::Use(nullptr);
        ScreenTransition::BackKeyEnabled = false;
        UIManager::TriggerOpenInventory = false;
    }

    // Returns the first living object of that name, hidden ones included, or null. Destroyed
    // objects can still be in the world's list, so they are skipped; otherwise a scene that was
    // left could seem to be still there.
    Engine::SceneObject* Find(const std::string& name) {
        for (const auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->Name() == name) return o.get();
        return nullptr;
    }
    // Looked up at each call, so it stays right after the menu is loaded again. The menu must be
    // the active scene, since a missing manager is not checked for.
    UIManager& Home() { return *_world->FindComponent<UIManager>(); }
    // A real press and release on the middle of a laid-out button.
    void Tap(const std::string& name, const std::string& inside = "") {
        Engine::SceneObject* o = nullptr;
        // Several popups may hold a button of the same name, such as "Close"; the second argument
        // limits the search to the objects under the named one.
        if (inside.empty()) {
            o = Find(name);
        } else if (Engine::Transform* t = Find(inside)->GetTransform().FindDeep(name)) {
            o = &t->Object();
        }
        ASSERT_NE(o, nullptr) << name;
        Engine::Vec2 at = o->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        // Press and release go into separate frames, so the button sees the pointer held down
        // before it is let go. Because the events carry only a position, whatever lies on top at
        // that point receives them.
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Down, at});
        Frames(1);
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Up, at});
        Frames(1);
    }

    // The engine holds a pointer to this recorder until TearDown removes it.
    Engine::RecordingAnalytics analytics;
};

} // namespace

TEST_F(HomeScreenTest, PlayLogsTheLevelStartCountsTheGameAndFadesToTheFight) {
    // The process id keeps test runs that share the temporary folder from writing to the same
    // file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("valdrin_home_trace_" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(Engine::Trace::Open(file));
    Tap("PlayButton");
    Frames(1);
    // The trace is closed before it is read back, so its records are complete in the file.
    Engine::Trace::Close();

    ASSERT_EQ(analytics.Events.size(), 1u);
    EXPECT_EQ(analytics.Events[0].Name, "level_status");
    ASSERT_EQ(analytics.Events[0].Params.size(), 1u);
    // The report carries the stored level, which counts from 0, while the screen shows the same
    // level as 1.
    EXPECT_EQ(analytics.Events[0].Params[0].Name, "0");
    EXPECT_EQ(analytics.Events[0].Params[0].Value, "Start");
    EXPECT_EQ(Valdrin::Utilities::GameSaver::GetInt(Valdrin::Utilities::GameKey::KEY_PLAYED_TIMES, 0), 1);
    EXPECT_EQ(Valdrin::Manager::GameInit::Instance().NumberPlayed(), 1);
    EXPECT_EQ(_world->ActiveSceneName(), GameConst::GAMEPLAY_SCENE);
    EXPECT_NE(Find("FightMarker"), nullptr);
    // The menu's canvas must be gone, so the fight replaced the menu and was not added to it.
    EXPECT_EQ(Find("HomeCanvas"), nullptr);

    int fades = 0;
    for (const auto& j : Valdrin::Testing::ReadTrace(file, "scene_fade")) {
        ++fades;
        EXPECT_EQ(j["to"], "Gameplay");
    }
    std::filesystem::remove(file);
    // The loop alone would pass on an empty trace; the count proves that exactly one fade was
    // recorded.
    EXPECT_EQ(fades, 1);
}

TEST_F(HomeScreenTest, ShowsLevelOneAndCountsGoldChanges) {
    EXPECT_EQ(Home().levelText->Text, "LEVEL: 1");
    EXPECT_EQ(Home().goldText->Text, std::to_string(GameData::Instance().Gold())) << "first value without counting";

    // Adds the difference to 100, whatever the save began with: from 30 it adds 70. The wait then
    // lets the counting finish.
    GameData::Instance().AddGold(100 - GameData::Instance().Gold());
    Seconds(0.5f);
    ASSERT_EQ(Home().goldText->Text, "100");
    GameData::Instance().AddGold(50);
    // Samples the label during its count from 100 to 150, where it must show a value strictly
    // between the two.
    Frames(6);
    const int mid = std::stoi(Home().goldText->Text);
    EXPECT_GT(mid, 100);
    EXPECT_LT(mid, 150);
    Seconds(0.3f);
    EXPECT_EQ(Home().goldText->Text, "150");
}

TEST_F(HomeScreenTest, MenuButtonsOpenTheirPopupsAndTheBackKeyClosesThemNewestFirst) {
    EXPECT_TRUE(ScreenTransition::BackKeyEnabled) << "set by the home screen";
    Tap("AchievementButton");
    // Gives the popup time to finish opening before the next tap.
    Frames(30);
    Tap("SettingsButton"); // covered by the achievements popup's backdrop: no click
    Home().OpenShop();
    auto& stack = PopupStack::Instance();
    // Two entries, achievements and shop. Had the covered settings button taken the tap, there
    // would be a third.
    ASSERT_EQ(stack.AllStack().at(0).size(), 2u);
    EXPECT_EQ(stack.GetUILevel(GameConst::POP_UP_ACHIEVEMENT), 0);
    EXPECT_EQ(stack.GetLastUI(0), Home().ShopPopUp.Get());

    // Closes only the newest popup, the shop; the achievements below it stay open for the tap on
    // their own button.
    ScreenTransition::PressBackKey();
    EXPECT_FALSE(Home().ShopPopUp->IsVisible());
    EXPECT_TRUE(Home().AchievementPopUp->IsVisible());
    Frames(30);
    Tap("Close", GameConst::POP_UP_ACHIEVEMENT);
    Frames(30);
    EXPECT_FALSE(Home().AchievementPopUp->IsVisible());
    EXPECT_TRUE(stack.AllStack().at(0).empty());
    // After the closing animation the popup's object is switched off as well, not merely marked as
    // not visible.
    EXPECT_FALSE(Find(GameConst::POP_UP_ACHIEVEMENT)->ActiveSelf());
    EXPECT_FALSE(Home().SettingsPopUp->IsVisible());
}

TEST_F(HomeScreenTest, InventorySwapsItsCompanionsAndSlidesBack) {
    auto* logo = Home().logoTrans.Get();
    auto* more = Home().moreGoldBtnTrans.Get();
    const float logoX = logo->AnchoredPosition.x;
    const float moreX = more->AnchoredPosition.x;
    // The slide is checked by a change of sign, which would show nothing if the logo stood at 0.
    ASSERT_NE(logoX, 0);
    EXPECT_FALSE(more->Object().ActiveSelf());

    Tap("InventoryButton");
    Seconds(1);
    EXPECT_TRUE(Home().inventory->IsIn());
    EXPECT_TRUE(more->Object().ActiveSelf());
    // Each companion ends at the mirror image of its starting x: one that starts at -300 ends at
    // 300. Closing the inventory brings both back.
    EXPECT_FLOAT_EQ(logo->AnchoredPosition.x, -logoX);
    EXPECT_FLOAT_EQ(more->AnchoredPosition.x, -moreX);

    Home().OnInventoryClose();
    Seconds(1);
    EXPECT_FALSE(Home().inventory->IsIn());
    EXPECT_FALSE(more->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(logo->AnchoredPosition.x, logoX);
    EXPECT_FLOAT_EQ(more->AnchoredPosition.x, moreX);
}

TEST_F(HomeScreenTest, TriggeredInventoryOpensOnceAfterTheStart) {
    // The flag is static, so it survives the scene load. That is how a request made in one scene
    // reaches the next menu.
    UIManager::TriggerOpenInventory = true;
    _world->LoadScene(GameConst::MAIN_MENU_SCENE);
    Frames(2);
    EXPECT_FALSE(Home().inventory->Object().ActiveSelf()) << "waits 0.1 s";
    Seconds(0.15f);
    EXPECT_TRUE(Home().inventory->IsIn());
    // Opening uses the request up, so it cannot open the inventory a second time.
    EXPECT_FALSE(UIManager::TriggerOpenInventory);

    _world->LoadScene(GameConst::MAIN_MENU_SCENE);
    Seconds(0.5f);
    // An active object does not mean an open inventory: here it is switched on yet still slid out,
    // and IsIn tells the two apart.
    EXPECT_TRUE(Home().inventory->Object().ActiveSelf());
    EXPECT_FALSE(Home().inventory->IsIn()) << "the next visit starts closed";
}
