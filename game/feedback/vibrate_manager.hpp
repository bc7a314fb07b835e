#pragma once

#include "engine/services/haptics.hpp"
#include "game/foundation/singleton.hpp"

namespace Valdrin::Manager {

// Haptic feedback and the vibration switch ("vibrate_settings", on by default, stored at each
// change). Plays through Engine::Haptics::Current().
class VibrateManager : public Utilities::PersistentSingleton<VibrateManager> {
public:
    bool IsVibrateOn();
    // Switching on confirms itself with one success haptic.
    void TurnOnVibrate();
    void TurnOffVibrate();
    // With the switch on: `useDefault` plays the device's standard vibration, else a haptic of
    // `type` (None is a plain vibration).
    void Vibrate(Engine::HapticKind type, bool useDefault = false);

protected:
    void OnCreate() override;
    void OnFirstFrame() override { Load(); }

private:
    // Read once, at the first frame or the first call, whichever comes first.
    void Load();

    bool _vibrateOn = true;
    bool _loaded = false;
};

} // namespace Valdrin::Manager
