/*
 * Holds the player's progress in memory and mirrors it to the key-value store. LoadData fills the
 * fields at creation, bringing bad stored values back into range. After that, the setters of
 * stored values update the field, write it and raise an event, while the running score stays in
 * memory until it becomes the high score. SaveData writes the whole record once more on pause,
 * quit and destruction.
 */
#include "game/foundation/game_data.hpp"

#include "game/foundation/extend_log.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/stored_value.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Valdrin::Manager {

namespace GameConst = Utilities::GameConst;
using Utilities::GameKey;
using Utilities::GameSaver;

void GameData::OnCreate() {
    PersistentSingleton::OnCreate();
    // Loaded at creation rather than at the first frame, so nothing that starts in the same
    // scene can read the record before it holds the saved values.
    if (IsInstance()) LoadData();
}

namespace {

constexpr int COUNT_MAX = std::numeric_limits<int>::max();

// A stored number outside what the game can play (a damaged or edited save) is held to the
// nearest value it can.
int ReadBounded(const char* key, int defaultValue, int low, int high) {
    return Utilities::StoredValue::ReadInt(key, defaultValue, low, high);
}

// An id that names no item reads as "none" (or the starting item), never as an index past a table.
int ReadId(const char* key, int none, int count) {
    // Reads over the full int range on purpose: clamping would turn a stored weapon 40 into 11, a
    // real item the player may never have picked.
    const int stored = Utilities::StoredValue::ReadInt(key, none, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max());
    // The value for "none" is tested separately because -1 fails the range check. With 12 helmets,
    // -1 and 11 are kept, while 12 becomes -1.
    if (stored == none || (stored >= 0 && stored < count)) return stored;
    Logger::ExtendLog::Log(std::string("stored ") + key + " " + std::to_string(stored) +
                           " names nothing, read as " + std::to_string(none));
    return none;
}

using Utilities::StoredValue::AddSaturating;

} // namespace

void GameData::LoadData() {
    _currentLevel = ReadBounded(GameKey::KEY_LEVEL, 0, 0, GameConst::MAX_LEVEL);
    _currentWeaponId = ReadId(GameKey::KEY_CURRENT_WEAPON_ID, 0, GameConst::NUMBER_PLAYER_WEAPON);
    _currentHelmetId = ReadId(GameKey::KEY_CURRENT_HELMET_ID, -1, GameConst::NUMBER_HELMET);
    _currentShieldId = ReadId(GameKey::KEY_CURRENT_SHIELD_ID, -1, GameConst::NUMBER_SHIELD);
    _numberKilledEnemy = ReadBounded(GameKey::KEY_NUMBER_KILLED_ENEMY, 0, 0, COUNT_MAX);
    _numberHeadshot = ReadBounded(GameKey::KEY_NUMBER_HEADSHOT, 0, 0, COUNT_MAX);
    _gold = ReadBounded(GameKey::KEY_GOLD, 0, 0, GameConst::MAX_GOLD);
    _highScore = ReadBounded(GameKey::KEY_HIGH_SCORE, 0, 0, COUNT_MAX);
    _loaded = true;
}

// The current score is not written; only the high score outlives the session.
void GameData::SaveData() {
    if (!_loaded) return;
    GameSaver::SetInt(GameKey::KEY_LEVEL, _currentLevel);
    GameSaver::SetInt(GameKey::KEY_CURRENT_WEAPON_ID, _currentWeaponId);
    GameSaver::SetInt(GameKey::KEY_CURRENT_HELMET_ID, _currentHelmetId);
    GameSaver::SetInt(GameKey::KEY_CURRENT_SHIELD_ID, _currentShieldId);
    GameSaver::SetInt(GameKey::KEY_NUMBER_KILLED_ENEMY, _numberKilledEnemy);
    GameSaver::SetInt(GameKey::KEY_NUMBER_HEADSHOT, _numberHeadshot);
    GameSaver::SetInt(GameKey::KEY_GOLD, _gold);
    GameSaver::SetInt(GameKey::KEY_HIGH_SCORE, _highScore);
}

void GameData::OnDestroyed() { SaveData(); }

// Mobile systems may end a paused app without a further call, so the flush cannot wait for quit.
// Resuming has nothing new to store.
void GameData::OnAppPause(bool paused) {
    if (!paused) return;
    SaveData();
    GameSaver::Flush();
}

void GameData::OnAppQuit() {
    SaveData();
    GameSaver::Flush();
}

void GameData::SetLevel(int level) {
    _currentLevel = std::clamp(level, 0, GameConst::MAX_LEVEL);
    GameSaver::SetInt(GameKey::KEY_LEVEL, _currentLevel);
    OnLevelChange.Invoke();
}

// At MAX_LEVEL the sum is clamped back, so the level stays put, yet it is still written and
// announced.
void GameData::IncreaseLevel() { SetLevel(_currentLevel + 1); }

// Stores the id as given. The caller must pass an existing weapon, since ReadId checks ids only
// when loading.
void GameData::SetCurrentWeapon(int id) {
    _currentWeaponId = id;
    GameSaver::SetInt(GameKey::KEY_CURRENT_WEAPON_ID, id);
    OnWeaponChange.Invoke();
}

void GameData::SetCurrentHelmet(int id) {
    _currentHelmetId = id;
    GameSaver::SetInt(GameKey::KEY_CURRENT_HELMET_ID, id);
    OnHelmetChange.Invoke();
}

void GameData::SetCurrentShield(int id) {
    _currentShieldId = id;
    GameSaver::SetInt(GameKey::KEY_CURRENT_SHIELD_ID, id);
    OnShieldChange.Invoke();
}

void GameData::AddNumberEnemyKilled(int number) {
    _numberKilledEnemy = AddSaturating(_numberKilledEnemy, number, 0, COUNT_MAX);
    GameSaver::SetInt(GameKey::KEY_NUMBER_KILLED_ENEMY, _numberKilledEnemy);
    // Carries the amount passed in, not the new total; listeners that need the total read
    // NumberKilledEnemy, which is already updated.
    OnNumberKilledChange.Invoke(number);
}

void GameData::AddNumberHeadshot(int number) {
    _numberHeadshot = AddSaturating(_numberHeadshot, number, 0, COUNT_MAX);
    GameSaver::SetInt(GameKey::KEY_NUMBER_HEADSHOT, _numberHeadshot);
    OnNumberHeadshotChange.Invoke(number);
}

void GameData::AddGold(int value) {
    // No check of sign here (a debt is the caller's business), only of the range.
    _gold = AddSaturating(_gold, value, std::numeric_limits<int>::min(), GameConst::MAX_GOLD);
    // Raised before the write: a listener sees the new amount through Gold(), but the store still
    // holds the old one.
    OnGoldChange.Invoke(value);
    GameSaver::SetInt(GameKey::KEY_GOLD, _gold);
}

// Pays in full or not at all: with 50 gold, a price of 80 returns false and changes nothing, while
// a price of 50 leaves 0. A negative price is refused because subtracting it would add gold.
bool GameData::MinusGold(int value) {
    if (value < 0 || _gold < value) return false;
    _gold -= value;
    OnGoldChange.Invoke(-value);
    GameSaver::SetInt(GameKey::KEY_GOLD, _gold);
    return true;
}

void GameData::AddScore(int value) {
    _currentScore = AddSaturating(_currentScore, value, 0, COUNT_MAX);
    OnScoreChange.Invoke(value);
}

// Stops at zero, and then reports 0 instead of the points lost: 30 minus 50 leaves 0 and raises 0,
// while 30 minus 20 leaves 10 and raises -20. Adding up the events therefore does not give the
// score.
void GameData::MinusScore(int value) {
    if (_currentScore < value) {
        _currentScore = 0;
        OnScoreChange.Invoke(0);
        return;
    }
    _currentScore -= value;
    OnScoreChange.Invoke(-value);
}

void GameData::SetScore(int value) {
    if (value < 0) return;
    _currentScore = value;
    // Here the event carries the new score itself, whereas AddScore sends the change.
    OnScoreChange.Invoke(value);
}

void GameData::SetHighScore(int value) {
    // An equal value passes, so matching the record stores and announces it again.
    if (value < _highScore) return;
    _highScore = value;
    OnHighScoreChange.Invoke(value);
    GameSaver::SetInt(GameKey::KEY_HIGH_SCORE, _highScore);
}

void GameData::SaveHighScore() {
    if (_currentScore >= _highScore) SetHighScore(_currentScore);
}

// The level formulas work in float and 64 bits, so no level, however stored, can overflow them.
int GameData::GetTotalEnemyByCurrentLevel() const {
    const float level = static_cast<float>(std::max(_currentLevel, 0));
    const float total = std::pow(level + 1.0f, GameConst::RATE_TOTAL_ENEMY_BY_LEVEL) + 2.0f;
    // Level 0 gives 3 enemies; level 9 gives 10 to the power 0.8, about 6.3, plus 2, cut down to
    // 8. The limit is applied before the cast because converting a float beyond the int range is
    // undefined.
    return static_cast<int>(std::min(total, static_cast<float>(GameConst::MAX_LEVEL)));
}

int GameData::GetHp(int baseHp, bool isBoss) const {
    // Adds 5 health per level, counted from level 1: a base of 100 gives 95 at level 0, 100 at
    // level 1 and 110 at level 3.
    const long long hp = static_cast<long long>(baseHp) + 5LL * _currentLevel - 5;
    // The lower bound keeps a weak enemy alive at spawn: a base of 3 at level 0 works out at -2
    // and becomes 1.
    return static_cast<int>(std::clamp<long long>(
        hp, 1, isBoss ? GameConst::BOSS_MAX_HP_THRESHOLD : GameConst::ENEMY_MAX_HP_THRESHOLD));
}

} // namespace Valdrin::Manager
