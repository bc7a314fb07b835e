/*
 * Holds the weapon, helmet and shield records and changes them by id. Each list is filled so that
 * an item's id is its index; the getters check the id and hand out pointers into the lists, and
 * the changing methods use those pointers, let the record save itself and then raise an event.
 * Levels and the weapon set for the current run sit in separate fields, apart from the records, so
 * they stay out of the save.
 */
#include "game/progression/weapon_data_handler.hpp"

#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/stored_value.hpp"

#include <algorithm>
#include <string>

namespace Valdrin::Manager {

namespace {
bool InRange(int id, int count, const char* what) {
    if (id >= 0 && id < count) return true;
    Logger::ExtendLog::LogError(std::string(what) + " ID: " + std::to_string(id) + " is out of bound!");
    return false;
}
bool WeaponInRange(int id) {
    return InRange(id, WeaponDataHandler::WEAPONS, "Weapon");
}
bool HelmetInRange(int id) {
    return InRange(id, WeaponDataHandler::HELMETS, "Helmet");
}
bool ShieldInRange(int id) {
    return InRange(id, WeaponDataHandler::SHIELDS, "Shield");
}
} // namespace

void WeaponDataHandler::OnCreate() {
    PersistentSingleton::OnCreate();
    // Where IsInstance is false the lists stay empty, and the getters then return null.
    if (IsInstance()) Load();
}

void WeaponDataHandler::Load() {
    // Clearing first keeps index equal to id when Load runs again. It also destroys the old
    // records, so pointers obtained from the getters earlier must not be used afterwards.
    _listWeaponData.clear();
    _listHelmetData.clear();
    _listShieldData.clear();
    for (int id = 0; id < WEAPONS; ++id)
        _listWeaponData.emplace_back(id);
    for (int id = 0; id < HELMETS; ++id)
        _listHelmetData.emplace_back(id);
    for (int id = 0; id < SHIELDS; ++id)
        _listShieldData.emplace_back(id);
}

void WeaponDataHandler::OnAppPause(bool paused) {
    if (paused) Save();
}

void WeaponDataHandler::OnAppQuit() {
    Save();
}

void WeaponDataHandler::Save() {
    // Only weapons are rewritten; shields and helmets are stored by their own changes.
    for (auto& weapon : _listWeaponData)
        weapon.Save();
}

Data::WeaponData* WeaponDataHandler::GetWeaponData(int id) {
    // The size test covers a valid id asked for before Load has filled the list: the answer is
    // null, with no log entry. The handler keeps ownership of the record.
    return WeaponInRange(id) && static_cast<size_t>(id) < _listWeaponData.size()
               ? &_listWeaponData[static_cast<size_t>(id)]
               : nullptr;
}

Data::HelmetData* WeaponDataHandler::GetHelmetData(int id) {
    return HelmetInRange(id) && static_cast<size_t>(id) < _listHelmetData.size()
               ? &_listHelmetData[static_cast<size_t>(id)]
               : nullptr;
}

Data::ShieldData* WeaponDataHandler::GetShieldData(int id) {
    return ShieldInRange(id) && static_cast<size_t>(id) < _listShieldData.size()
               ? &_listShieldData[static_cast<size_t>(id)]
               : nullptr;
}

bool WeaponDataHandler::IsHelmetUnlockedAt(int id) {
    const auto* helmet = GetHelmetData(id);
    return helmet && helmet->isUnlock;
}

bool WeaponDataHandler::IsShieldUnlockedAt(int id) {
    const auto* shield = GetShieldData(id);
    return shield && shield->isUnlock;
}

void WeaponDataHandler::SetUnlockWeapon(int id) {
    auto* weapon = GetWeaponData(id);
    if (!weapon) return;
    weapon->Unlock();
    // Raised after Unlock, so a listener that looks the weapon up already finds it unlocked.
    OnUnlockWeapon.Invoke(id);
}

void WeaponDataHandler::UnlockHelmetAt(int id) {
    auto* helmet = GetHelmetData(id);
    if (!helmet) return;
    helmet->Unlock();
    OnUnlockHelmet.Invoke(id);
}

void WeaponDataHandler::UnlockShieldAt(int id) {
    auto* shield = GetShieldData(id);
    if (!shield) return;
    shield->Unlock();
    OnUnlockShield.Invoke(id);
}

void WeaponDataHandler::WeaponAdsViewed(int id) {
    auto* weapon = GetWeaponData(id);
    if (!weapon) return;
    // Taken before counting, since IncreaseAdsViewed may unlock the weapon. Comparing before and
    // after raises the event only on the change itself, so videos for a weapon already unlocked
    // raise none.
    const bool wasLocked = !weapon->isUnlock;
    weapon->IncreaseAdsViewed();
    if (wasLocked && weapon->isUnlock) OnUnlockWeapon.Invoke(id);
}

void WeaponDataHandler::ShieldAdsViewed(int id) {
    auto* shield = GetShieldData(id);
    if (!shield) return;
    const bool wasLocked = !shield->isUnlock;
    shield->IncreaseAdsViewed();
    if (wasLocked && shield->isUnlock) OnUnlockShield.Invoke(id);
}

void WeaponDataHandler::AddCraftAt(int id, int value) {
    auto* weapon = GetWeaponData(id);
    if (!weapon) return;
    // The sum is held between 0 and MAX_STORED_COUNT. The success event follows even when the
    // count ends up unchanged, for instance at the cap.
    weapon->SetNumberOfCraft(Utilities::StoredValue::AddSaturating(weapon->currentCraft, value, 0,
                                                                   Utilities::GameConst::MAX_STORED_COUNT));
    OnUpdateCraftSuccess.Invoke(id);
}

void WeaponDataHandler::MinusCraftAt(int id, int value) {
    auto* weapon = GetWeaponData(id);
    if (!weapon) return;
    // Having exactly enough passes: 5 crafts minus 5 leaves 0, while minus 6 raises the failure
    // event and keeps 5. Without this test SetNumberOfCraft would ignore the negative result and
    // success would still be raised.
    if (weapon->currentCraft < value) {
        OnUpdateCraftFailure.Invoke();
        return;
    }
    weapon->SetNumberOfCraft(weapon->currentCraft - value);
    OnUpdateCraftSuccess.Invoke(id);
}

int WeaponDataHandler::GetWeaponLevel(int id) const {
    // Guards the array index below. Unlike the getters, a bad id gives 0 here without a log entry.
    if (id < 0 || id >= WEAPONS) return 0;
    // Level 0 is a valid run level, which is why -1 marks an unset one: a record at level 4 with a
    // run level of 0 answers 0.
    const int run = _runLevels[static_cast<size_t>(id)];
    if (run >= 0) return run;
    return static_cast<size_t>(id) < _listWeaponData.size()
               ? _listWeaponData[static_cast<size_t>(id)].currentLevel
               : 0;
}

void WeaponDataHandler::SetWeaponLevelForRun(int id, int level) {
    // A negative level becomes 0, not the unset mark -1, so a run level can be replaced this way
    // but not cleared.
    if (WeaponInRange(id)) _runLevels[static_cast<size_t>(id)] = std::clamp(level, 0, MAX_LEVEL);
}

void WeaponDataHandler::EquipForRun(int id) {
    if (WeaponInRange(id)) _runWeapon = id;
}

} // namespace Valdrin::Manager
