/*
 * Keeps no copy of the settings: a press reads the manager's state, switches it, then reads it
 * again for the tick and the trace. Ticks are first set on the first frame and afterwards follow
 * the presses, while the version text is rebuilt at every showing.
 */
#include "game/screens/settings_ui.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/feedback/vibrate_manager.hpp"
#include "game/screens/screen_transition.hpp"

#include <string>

namespace Valdrin::UI {

using Manager::SoundManager;
using Manager::VibrateManager;

namespace {

// A missing tick is ignored, and one already in the right state is not touched.
void SetTick(Engine::SceneObject* tick, bool on) {
    if (tick && tick->ActiveSelf() != on) tick->SetActive(on);
}

void Click() {
    SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

void TraceSetting(const char* name, bool on) {
    if (Engine::Trace::On()) Engine::Trace::Emit("setting", {{"name", name}, {"on", on}});
}

} // namespace

void SettingsUI::ShowVersion() {
    if (!version) return;
    std::string text = VERSION_FORMAT;
    // Replaces the three characters of the marker, found at index 2 of "v.{0}", with the version.
    // VERSION_FORMAT must keep the marker: without it find returns npos and replace throws
    // std::out_of_range.
    text.replace(text.find("{0}"), 3, Engine::Application::Version());
    // A page says here whether the browser keeps the save.
    if (!Engine::Application::StorageNote.empty()) text += "  " + Engine::Application::StorageNote;
    version->Text = text;
}

void SettingsUI::OnEnabled() {
    ShowVersion();
}

void SettingsUI::OnFirstFrame() {
    ShowVersion();
    InitSettings();
    if (bgmButton) bgmButton->OnClick.Subscribe(this, [this] { OnClickBGMSetting(); });
    if (sfxButton) sfxButton->OnClick.Subscribe(this, [this] { OnClickSFXSetting(); });
    if (vibrateButton) vibrateButton->OnClick.Subscribe(this, [this] { OnClickVibrateSetting(); });
}

// Sets the ticks from the managers without changing any setting.
void SettingsUI::InitSettings() {
    SetTick(checkmarkBGM.Get(), SoundManager::Instance().IsBGMPlaying());
    SetTick(checkmarkSFX.Get(), SoundManager::Instance().IsSFXPlaying());
    SetTick(checkmarkVibrate.Get(), VibrateManager::Instance().IsVibrateOn());
}

void SettingsUI::OnClickBGMSetting() {
    SoundManager& sound = SoundManager::Instance();
    if (sound.IsBGMPlaying()) {
        sound.TurnOffBGM();
    } else {
        sound.TurnOnBGM();
    }
    // Read back from the manager instead of assumed, so the tick shows the state that really holds
    // after the press.
    SetTick(checkmarkBGM.Get(), sound.IsBGMPlaying());
    TraceSetting("music", sound.IsBGMPlaying());
    Click();
}

void SettingsUI::OnClickSFXSetting() {
    SoundManager& sound = SoundManager::Instance();
    if (sound.IsSFXPlaying()) {
        sound.TurnOffSfx();
    } else {
        sound.TurnOnSfx();
    }
    SetTick(checkmarkSFX.Get(), sound.IsSFXPlaying());
    TraceSetting("sfx", sound.IsSFXPlaying());
    // Sounds only when effects are on after the press.
    Click();
}

void SettingsUI::OnClickVibrateSetting() {
    VibrateManager& vibrate = VibrateManager::Instance();
    if (vibrate.IsVibrateOn()) {
        vibrate.TurnOffVibrate();
    } else {
        vibrate.TurnOnVibrate();
    }
    SetTick(checkmarkVibrate.Get(), vibrate.IsVibrateOn());
    TraceSetting("vibrate", vibrate.IsVibrateOn());
    Click();
}

// Back closes the newest open popup, not this one by name, so it relies on the settings being on
// top. While BackDisabled is set, the popup stays open.
void SettingsUI::OnClose() {
    Click();
    ScreenTransition::Instance().Back();
}

} // namespace Valdrin::UI
