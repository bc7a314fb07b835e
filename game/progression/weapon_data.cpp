/*
 * Loads, changes and stores the player's progress with single weapons, shields and helmets. A
 * constructor fills the public fields from the item's table row, then applies what the save holds.
 * Weapons and shields keep the saved record privately in _data and mirror it in public fields;
 * Save writes only _data, so the mutators set both, and a public field changed from outside does
 * not reach the save. Helmets store a bare boolean and take their unlock condition from the
 * player's totals.
 */
#include "game/progression/weapon_data.hpp"

#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/stored_value.hpp"
#include "game/progression/config_tables.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace Valdrin::Data {

namespace GameConst = Utilities::GameConst;
using Utilities::GameKey;
using Utilities::GameSaver;
using Utilities::StoredValue::ReadField;

namespace {

std::string KeyOf(const char* pattern, int id) {
    std::string key = pattern;
    // The pattern must contain {0}: without it find gives npos and replace throws. Id 7 turns
    // "weapon_{0}" into "weapon_7".
    key.replace(key.find("{0}"), 3, std::to_string(id));
    return key;
}

// The table's row, or none when the tables hold no such row (a tool that never loaded them).
template <class Sheet> const Sheet* RowOf(int id) {
    const auto& rows = Sheet::GetDictionary();
    const auto it = rows.find(id);
    return it == rows.end() ? nullptr : &it->second;
}

int NotNegative(int value) {
    return std::max(value, 0);
}

// Unlocks the item once, for good, and saves it.
template <class Item> void UnlockOnce(Item& item, bool& stored) {
    if (item.isUnlock) return;
    // `stored` is the flag inside the item's record, so it has to be set before Save for the
    // unlock to be written. A weapon unlocked by its table row returns above and leaves its
    // record's flag as it was.
    item.isUnlock = stored = true;
    item.Save();
}

// One more advert watched: the last one needed unlocks the item (which saves it), any other is
// saved as a count.
template <class Item> void CountAdvert(Item& item, int& stored) {
    item.currentAdsViewed = stored = Utilities::StoredValue::AddSaturating(stored, 1, 0, GameConst::MAX_STORED_COUNT);
    // With 3 adverts needed and 2 stored, this one makes 3, and Unlock writes the count and the
    // flag in one save. Adverts after that find isUnlock set and only save the count; without that
    // test Unlock would return early and the new count would not be written.
    if (item.currentAdsViewed >= item.numberAdsToUnlock && !item.isUnlock)
        item.Unlock();
    else
        item.Save();
}

} // namespace

// The JSON library finds these functions by argument-dependent lookup, so they must stay in the
// namespace of the record types. The key strings are the save format: they have to match those in
// from_json, and renaming one makes old saves read that field as its default.
void to_json(nlohmann::json& j, const WeaponData::SavableWeaponData& d) {
    j = {{"isUnlock", d.isUnlock},
         {"currentLevel", d.currentLevel},
         {"currentCraft", d.currentCraft},
         {"currentAdsViewed", d.currentAdsViewed}};
}
// Each field is read on its own: one that is missing or of the wrong kind reads as its default,
// so one bad field never costs the rest of the record.
void from_json(const nlohmann::json& j, WeaponData::SavableWeaponData& d) {
    ReadField(j, "weapon", "isUnlock", d.isUnlock);
    ReadField(j, "weapon", "currentLevel", d.currentLevel, 0, GameConst::MAX_UPGRADE_WEAPON_LEVEL);
    ReadField(j, "weapon", "currentCraft", d.currentCraft, 0, GameConst::MAX_STORED_COUNT);
    ReadField(j, "weapon", "currentAdsViewed", d.currentAdsViewed, 0, GameConst::MAX_STORED_COUNT);
}
void to_json(nlohmann::json& j, const ShieldData::SavableShieldData& d) {
    j = {{"isUnlock", d.isUnlock}, {"currentAdsViewed", d.currentAdsViewed}};
}
void from_json(const nlohmann::json& j, ShieldData::SavableShieldData& d) {
    ReadField(j, "shield", "isUnlock", d.isUnlock);
    ReadField(j, "shield", "currentAdsViewed", d.currentAdsViewed, 0, GameConst::MAX_STORED_COUNT);
}

WeaponData::WeaponData(int id) : _id(id), _key(KeyOf(GameKey::KEY_PREFIX_WEAPON, id)) {
    bool tableUnlock = false;
    if (const auto* row = RowOf<PlayerWeaponInfoSheet>(id)) {
        name = row->name;
        haveIntrinsic = row->haveIntrinsic;
        instrinsicDescription = row->description;
        goldToUnlock = row->goldToUnlock;
        numberAdsToUnlock = row->numberOfAdsToUnlock;
        tableUnlock = row->isUnlock;
    }
    // Without a saved record the defaults stand: locked, level 0, no crafts and no adverts.
    if (GameSaver::IsExist(_key)) _data = GameSaver::GetObject<SavableWeaponData>(_key);
    // Corrected before Reload copies the record, so the public fields and _data start out equal
    // and in range.
    _data.currentLevel = std::clamp(_data.currentLevel, 0, GameConst::MAX_UPGRADE_WEAPON_LEVEL);
    _data.currentCraft = NotNegative(_data.currentCraft);
    _data.currentAdsViewed = NotNegative(_data.currentAdsViewed);
    // Either source unlocks the weapon. The table's flag is not copied into _data, so a weapon
    // unlocked by its table alone is not saved as unlocked and follows the table at the next load.
    isUnlock = tableUnlock || _data.isUnlock;
    Reload();
}

// Copies from the record in memory, not from the save store. isUnlock is left alone because it
// also carries the table's flag; taking the record's value here would lock a weapon that its table
// unlocks.
void WeaponData::Reload() {
    currentLevel = _data.currentLevel;
    currentCraft = _data.currentCraft;
    currentAdsViewed = _data.currentAdsViewed;
    reachMaxUpgrade = currentLevel >= GameConst::MAX_UPGRADE_WEAPON_LEVEL;
}

void WeaponData::Save() {
    GameSaver::SetObject(_key, _data);
}

void WeaponData::Unlock() {
    UnlockOnce(*this, _data.isUnlock);
}

void WeaponData::IncreaseLevel() {
    if (reachMaxUpgrade) return;
    currentLevel = _data.currentLevel = std::min(currentLevel + 1, GameConst::MAX_UPGRADE_WEAPON_LEVEL);
    // Must follow every change of level, since this flag is what stops further upgrades and advert
    // counts.
    reachMaxUpgrade = currentLevel >= GameConst::MAX_UPGRADE_WEAPON_LEVEL;
    Save();
}

void WeaponData::IncreaseAdsViewed() {
    if (reachMaxUpgrade) return;
    CountAdvert(*this, _data.currentAdsViewed);
}

void WeaponData::SetNumberOfCraft(int value) {
    // Only the lower bound is checked here; AddCraftAt limits its sum before calling.
    if (value < 0) return;
    currentCraft = _data.currentCraft = value;
    Save();
}

ShieldData::ShieldData(int id) : _id(id), _key(KeyOf(GameKey::KEY_PREFIX_SHIELD, id)) {
    if (const auto* row = RowOf<ShieldInfoSheet>(id)) {
        name = row->name;
        goldToUnlock = row->goldToUnlock;
        numberAdsToUnlock = row->numberOfAdsToUnlock;
    }
    if (GameSaver::IsExist(_key)) _data = GameSaver::GetObject<SavableShieldData>(_key);
    _data.currentAdsViewed = NotNegative(_data.currentAdsViewed);
    // No unlock flag is taken from the shield's table row, so the record alone decides.
    isUnlock = _data.isUnlock;
    Reload();
}

void ShieldData::Reload() {
    currentAdsViewed = _data.currentAdsViewed;
}

void ShieldData::Save() {
    GameSaver::SetObject(_key, _data);
}

void ShieldData::Unlock() {
    UnlockOnce(*this, _data.isUnlock);
}

void ShieldData::IncreaseAdsViewed() {
    CountAdvert(*this, _data.currentAdsViewed);
}

HelmetData::HelmetData(int id) : _id(id), _key(KeyOf(GameKey::KEY_PREFIX_HELMET, id)) {
    if (const auto* row = RowOf<HelmetInfoSheet>(id)) {
        name = row->name;
        goldToUnlock = row->goldToUnlock;
        numberEnemyKilledToOpen = row->numberEnemyKilledToOpen;
        numberEnemyHeadshotToOpen = row->numberEnemyHeadshotToOpen;
    }
    isUnlock = GameSaver::IsExist(_key) && GameSaver::GetBool(_key, false);
    // Has to come after the table row is read, because the thresholds come from it. It also reads
    // GameData, so the player's totals must be available before a helmet is made.
    CheckCondition();
}

bool HelmetData::CheckCondition() {
    const auto& progress = Manager::GameData::Instance();
    // Both thresholds must be met: with 50 kills and 10 headshots asked, 60 kills and 9 headshots
    // is not enough. The stored result is a snapshot, and later kills change it only when this
    // runs again.
    reachCondition = progress.NumberKilledEnemy() >= numberEnemyKilledToOpen &&
                     progress.NumberHeadshot() >= numberEnemyHeadshotToOpen;
    return reachCondition;
}

void HelmetData::Unlock() {
    // reachCondition is not tested here; checking it is left to the caller.
    if (isUnlock) return;
    isUnlock = true;
    GameSaver::SetBool(_key, true);
}

} // namespace Valdrin::Data
