#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class Button;
class Label;
class SceneObject;
} // namespace Engine

namespace Valdrin::UI {

// The settings popup: switches for music, sound effects and vibration, each with a tick shown
// while it is on, and the game's version. The switches are the sound and vibration managers'
// own, which store every change.
class SettingsUI : public Engine::Component {
public:
    static constexpr const char* VERSION_FORMAT = "v.{0}";

    Engine::Ref<Engine::Button> bgmButton;
    Engine::Ref<Engine::Button> sfxButton;
    Engine::Ref<Engine::Button> vibrateButton;
    Engine::Ref<Engine::SceneObject> checkmarkBGM;
    Engine::Ref<Engine::SceneObject> checkmarkSFX;
    Engine::Ref<Engine::SceneObject> checkmarkVibrate;
    Engine::Ref<Engine::Label> version;

    void OnClickBGMSetting();
    void OnClickSFXSetting();
    void OnClickVibrateSetting();
    void OnClose();
    void InitSettings();

protected:
    void OnFirstFrame() override;
    // Shown again each time: what the host says of the save may have changed meanwhile.
    void OnEnabled() override;

private:
    void ShowVersion();
};

} // namespace Valdrin::UI
