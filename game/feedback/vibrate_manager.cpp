/*
 * Plays haptics for the fight's vibration event and for direct callers, all behind one stored
 * switch. The public calls run Load first, so the switch holds its saved value before it is
 * tested, whichever call comes first. Requests that pass end in Play, which drives the current
 * haptics device and then emits a trace if tracing is on.
 */
#include "game/feedback/vibrate_manager.hpp"

#include "engine/core/trace.hpp"
#include "game/combat/fight_events.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"

namespace Valdrin::Manager {

using Utilities::GameKey;
using Utilities::GameSaver;

namespace {

void Play(Engine::HapticKind kind, bool plain) {
    if (plain) {
        Engine::Haptics::Current().Vibrate();
    } else {
        Engine::Haptics::Current().Play(kind);
    }
    if (Engine::Trace::On()) Engine::Trace::Emit("vibrate", {{"kind", plain ? "Default" : Engine::ToString(kind)}});
}

} // namespace

void VibrateManager::OnCreate() {
    PersistentSingleton::OnCreate();
    // A duplicate must not subscribe, or one event would be answered twice.
    if (!IsInstance()) return;
    // The fight raises that the player was hurt; the phone answers here.
    Role::FightEvents::OnVibrate.Subscribe(this, [this](Engine::HapticKind kind) { Vibrate(kind); });
}

void VibrateManager::Load() {
    if (_loaded) return;
    _loaded = true;
    _vibrateOn = GameSaver::GetBool(GameKey::KEY_VIBRATE, true);
}

bool VibrateManager::IsVibrateOn() {
    Load();
    return _vibrateOn;
}

void VibrateManager::TurnOnVibrate() {
    Load();
    // A repeated call stops here, so it neither plays the confirming haptic nor writes the store
    // again.
    if (_vibrateOn) return;
    _vibrateOn = true;
    Play(Engine::HapticKind::Success, false);
    GameSaver::SetBool(GameKey::KEY_VIBRATE, true);
}

void VibrateManager::TurnOffVibrate() {
    Load();
    if (!_vibrateOn) return;
    _vibrateOn = false;
    GameSaver::SetBool(GameKey::KEY_VIBRATE, false);
}

void VibrateManager::Vibrate(Engine::HapticKind type, bool useDefault) {
    Load();
    if (!_vibrateOn) return;
    Play(type, useDefault);
}

} // namespace Valdrin::Manager
