/*
 * Keeps the player's power-up counts in memory and mirrors them to the saved values. OnCreate
 * fills two lists, counts and storage keys, in which a power-up's id is its position. Adding and
 * taking follow the same steps: check, change the count, store it, trace it, then tell the
 * listeners. The lists are also written in full on pause and on destruction.
 */
#include "game/progression/power_up_data.hpp"

#include "engine/core/trace.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/stored_value.hpp"
#include "game/progression/config_tables.hpp"

namespace Valdrin::Data {

using Utilities::GameSaver;

namespace {

void TracePowerUp(int index, const char* action, int count) {
    if (Engine::Trace::On()) Engine::Trace::Emit("powerup", {{"id", index}, {"action", action}, {"count", count}});
}

} // namespace

// IsInstance is asked only after the base class has run. An object that is not the instance leaves
// with empty lists, and the same test keeps it from saving later. PowerUpSheet must already be
// filled, as its size sets the number of counts.
void PowerUpData::OnCreate() {
    PersistentSingleton::OnCreate();
    if (!IsInstance()) return;
    _powerUpCount = static_cast<int>(PowerUpSheet::GetDictionary().size());
    for (int i = 0; i < _powerUpCount; ++i) {
        std::string key = Utilities::GameKey::Format(Utilities::GameKey::KEY_POWERUP, i);
        const auto& rows = PowerUpSheet::GetDictionary();
        const auto row = rows.find(i);
        // An id with no row in the table gets no gift, but still takes its place so that positions
        // and ids stay equal.
        const int gift = row != rows.end() ? row->second.firstFree : 0;
        _powerUpListValue.push_back(
            Utilities::StoredValue::ReadInt(key, gift, 0, Utilities::GameConst::MAX_STORED_COUNT));
        _powerUpListKey.push_back(std::move(key));
    }
}

void PowerUpData::OnDestroyed() {
    if (IsInstance()) Save();
}

void PowerUpData::OnAppPause(bool paused) {
    if (paused && IsInstance()) Save();
}

bool PowerUpData::Valid(int index) const {
    if (index >= 0 && index < _powerUpCount) return true;
    Logger::ExtendLog::LogWarning("Power-up ID: " + std::to_string(index) + " is out of bound!");
    return false;
}

// Unlike Valid, it logs nothing: a bad index simply reads as 0 owned.
int PowerUpData::GetPowerUpAt(int index) const {
    return index >= 0 && index < _powerUpCount ? _powerUpListValue[static_cast<size_t>(index)] : 0;
}

bool PowerUpData::AddPowerUpAt(int index, int value) {
    if (!Valid(index) || value < 1) return false;
    int& count = _powerUpListValue[static_cast<size_t>(index)];
    count = Utilities::StoredValue::AddSaturating(count, value, 0, Utilities::GameConst::MAX_STORED_COUNT);
    Store(index);
    TracePowerUp(index, "add", _powerUpListValue[static_cast<size_t>(index)]);
    // Listeners run last, so a listener that asks for the count gets the new one.
    OnPowerUpChange.Invoke(index, value);
    return true;
}

bool PowerUpData::MinusPowerUpAt(int index, int value) {
    // Valid comes first because the list is read in the same condition. With 2 owned, a request
    // for 3 changes nothing and returns false.
    if (!Valid(index) || value < 1 || _powerUpListValue[static_cast<size_t>(index)] < value) return false;
    _powerUpListValue[static_cast<size_t>(index)] -= value;
    Store(index);
    TracePowerUp(index, "use", _powerUpListValue[static_cast<size_t>(index)]);
    OnPowerUpChange.Invoke(index, -value);
    return true;
}

// Does not check the index; callers pass one that Valid accepted or that comes from the loop in
// Save.
void PowerUpData::Store(int index) const {
    GameSaver::SetInt(_powerUpListKey[static_cast<size_t>(index)], _powerUpListValue[static_cast<size_t>(index)]);
}

void PowerUpData::Save() const {
    for (int i = 0; i < _powerUpCount; ++i) Store(i);
}

} // namespace Valdrin::Data
