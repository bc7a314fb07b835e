/*
 * Taps the music, sound and vibration switches of the settings popup and checks that tick,
 * manager, saved value and trace agree, also after a restart. The fixture builds the managers and
 * the home screen in a bare world, opens the popup and keeps a pointer to its settings. Restart
 * closes that world and opens another on the same save, so the settings pointer is fetched again
 * there. Haptics go to a recorder that the tests can read.
 */
#include "engine/core/application.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/services/recording_haptics.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/home_screen_layout.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/feedback/vibrate_manager.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/settings_ui.hpp"
#include "game/screens/ui_manager.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using Valdrin::Manager::SoundManager;
using Valdrin::Manager::VibrateManager;
using Valdrin::UI::SettingsUI;
using Valdrin::Utilities::GameKey;
using Valdrin::Utilities::GameSaver;

namespace {

class SettingsPopupTest : public Valdrin::Testing::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The recorder is in place before the home screen and its managers exist, so no haptic
        // goes elsewhere.
        Engine::Haptics::Use(&haptics);
        OpenHome();
    }
    void TearDown() override {
        // The world goes first, while the recorder is still installed for whatever plays a haptic
        // on the way down. BackKeyEnabled is static and would otherwise carry over into the next
        // test.
        WorldTest::TearDown();
        Engine::Haptics::Use(nullptr);
        Valdrin::UI::ScreenTransition::BackKeyEnabled = false;
    }
    void OpenHome() {
        _world->RegisterScene(Valdrin::Utilities::GameConst::MAIN_MENU_SCENE, [](Engine::World& w) {
            w.CreateObject("GameData")->AddComponent<Valdrin::Manager::GameData>();
            w.CreateObject("SoundManager")->AddComponent<SoundManager>();
            w.CreateObject("VibrateManager")->AddComponent<VibrateManager>();
            Valdrin::Content::BuildHomeScreen(w);
        });
        _world->LoadScene(Valdrin::Utilities::GameConst::MAIN_MENU_SCENE);
        Frames(2);
        _world->FindComponent<Valdrin::UI::UIManager>()->OpenSettings();
        Frames(30);
        settings = _world->FindComponent<SettingsUI>();
        ASSERT_NE(settings, nullptr);
    }
    // A new process on the same save.
    void Restart() {
        // The store is moved out before CloseWorld so that it outlives the old world. It must be
        // back in GameSaver's hands before OpenHome, where the managers are created again and the
        // stored choices have to show.
        auto store = std::move(_store);
        CloseWorld();
        OpenWorld();
        _store = std::move(store);
        GameSaver::Use(_store.get());
        OpenHome();
    }
    // Press and release are queued a frame apart, so the button gets a full click through the
    // pointer path.
    void Tap(Engine::Button& button) {
        const Engine::Vec2 at = button.GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Down, at});
        Frames(1);
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Up, at});
        Frames(1);
    }
    bool Ticks(bool music, bool sfx, bool vibrate) {
        return settings->checkmarkBGM->ActiveSelf() == music && settings->checkmarkSFX->ActiveSelf() == sfx &&
               settings->checkmarkVibrate->ActiveSelf() == vibrate;
    }

    Engine::RecordingHaptics haptics;
    SettingsUI* settings = nullptr;
};

} // namespace

TEST_F(SettingsPopupTest, SwitchesReachTheManagersAreStoredAndSurviveARestart) {
    EXPECT_EQ(settings->version->Text, std::string("v.") + Engine::Application::Version());
    EXPECT_TRUE(Ticks(true, true, true)) << "a fresh install has everything on";

    const auto trace = std::filesystem::temp_directory_path() /
                       ("valdrin_settings_" + std::to_string(::getpid()) + ".jsonl");
    // Open only around the three taps, so the trace holds nothing from the popup's opening. It is
    // closed before reading so that all lines are in the file.
    ASSERT_TRUE(Engine::Trace::Open(trace));
    Tap(*settings->bgmButton);
    Tap(*settings->sfxButton);
    Tap(*settings->vibrateButton);
    Engine::Trace::Close();
    EXPECT_TRUE(Ticks(false, false, false));
    EXPECT_FALSE(SoundManager::Instance().IsBGMPlaying());
    EXPECT_FALSE(SoundManager::Instance().IsSFXPlaying());
    EXPECT_FALSE(VibrateManager::Instance().IsVibrateOn());
    // The default passed is true, so false can only come from a stored value. The last check of
    // the test turns this round with a default of false.
    EXPECT_FALSE(GameSaver::GetBool(GameKey::KEY_BACKGROUND_MUSIC, true));
    EXPECT_FALSE(GameSaver::GetBool(GameKey::KEY_SOUND_EFFECT, true));
    EXPECT_FALSE(GameSaver::GetBool(GameKey::KEY_VIBRATE, true));
    std::ifstream in(trace);
    std::string lines, line;
    // Keeps each setting line from its "name" on, which drops the fields before it.
    while (std::getline(in, line))
        if (line.find("\"ev\":\"setting\"") != std::string::npos)
            lines += line.substr(line.find("\"name\"")) + "\n";
    std::filesystem::remove(trace);
    EXPECT_EQ(lines, "\"name\":\"music\",\"on\":false}\n\"name\":\"sfx\",\"on\":false}\n"
                     "\"name\":\"vibrate\",\"on\":false}\n");

    Restart();
    EXPECT_TRUE(Ticks(false, false, false)) << "the stored choices come back";
    EXPECT_FALSE(SoundManager::Instance().IsBGMPlaying());

    // Drops whatever was recorded so far, so the single entry expected below comes from this tap.
    haptics.Played.clear();
    Tap(*settings->vibrateButton);
    EXPECT_TRUE(Ticks(false, false, true));
    ASSERT_EQ(haptics.Played.size(), 1u) << "switching vibration on gives one success haptic";
    EXPECT_EQ(haptics.Played[0].Kind, Engine::HapticKind::Success);
    Tap(*settings->bgmButton);
    EXPECT_TRUE(SoundManager::Instance().IsBGMPlaying());
    EXPECT_TRUE(GameSaver::GetBool(GameKey::KEY_BACKGROUND_MUSIC, false));
}
