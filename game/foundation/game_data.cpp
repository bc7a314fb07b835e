#include "game/foundation/game_data.hpp"

#include "game/foundation/game_const.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Manager {

using Utilities::GameConst;
using Utilities::GameKey;
using Utilities::GameSaver;

void GameData::OnCreate() {
    PersistentSingleton::OnCreate();
    // Loaded at creation rather than at the first frame, so nothing that starts in the same
    // scene can read the record before it holds the saved values.
    if (IsInstance()) LoadData();
}

void GameData::LoadData() {
    _currentLevel = GameSaver::GetInt(GameKey::KEY_LEVEL, 0);
    _currentWeaponId = GameSaver::GetInt(GameKey::KEY_CURRENT_WEAPON_ID, 0);
    _currentHelmetId = GameSaver::GetInt(GameKey::KEY_CURRENT_HELMET_ID, -1);
    _currentShieldId = GameSaver::GetInt(GameKey::KEY_CURRENT_SHIELD_ID, -1);
    _numberKilledEnemy = GameSaver::GetInt(GameKey::KEY_NUMBER_KILLED_ENEMY, 0);
    _numberHeadshot = GameSaver::GetInt(GameKey::KEY_NUMBER_HEADSHOT, 0);
    _gold = GameSaver::GetInt(GameKey::KEY_GOLD, 0);
    _highScore = GameSaver::GetInt(GameKey::KEY_HIGH_SCORE, 0);
    _loaded = true;
}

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

void GameData::OnAppPause(bool paused) {
    if (paused) SaveData();
}

void GameData::OnAppQuit() { SaveData(); }

void GameData::SetLevel(int level) {
    _currentLevel = level;
    GameSaver::SetInt(GameKey::KEY_LEVEL, _currentLevel);
    OnLevelChange.Invoke();
}

void GameData::IncreaseLevel() { SetLevel(_currentLevel + 1); }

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
    _numberKilledEnemy += number;
    GameSaver::SetInt(GameKey::KEY_NUMBER_KILLED_ENEMY, _numberKilledEnemy);
    OnNumberKilledChange.Invoke(number);
}

void GameData::AddNumberHeadshot(int number) {
    _numberHeadshot += number;
    GameSaver::SetInt(GameKey::KEY_NUMBER_HEADSHOT, _numberHeadshot);
    OnNumberHeadshotChange.Invoke(number);
}

void GameData::AddGold(int value) {
    _gold += value;
    OnGoldChange.Invoke(value);
    GameSaver::SetInt(GameKey::KEY_GOLD, _gold);
}

bool GameData::MinusGold(int value) {
    if (_gold < value) return false;
    _gold -= value;
    OnGoldChange.Invoke(-value);
    GameSaver::SetInt(GameKey::KEY_GOLD, _gold);
    return true;
}

void GameData::AddScore(int value) {
    _currentScore += value;
    OnScoreChange.Invoke(value);
}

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
    OnScoreChange.Invoke(value);
}

void GameData::SetHighScore(int value) {
    if (value < _highScore) return;
    _highScore = value;
    OnHighScoreChange.Invoke(value);
    GameSaver::SetInt(GameKey::KEY_HIGH_SCORE, _highScore);
}

void GameData::SaveHighScore() {
    if (_currentScore >= _highScore) SetHighScore(_currentScore);
}

int GameData::GetTotalEnemyByCurrentLevel() const {
    float total = std::pow(static_cast<float>(_currentLevel + 1), GameConst::RATE_TOTAL_ENEMY_BY_LEVEL) + 2.0f;
    return static_cast<int>(total);
}

int GameData::GetHp(int baseHp, bool isBoss) const {
    int hp = baseHp + 5 * _currentLevel - 5;
    return std::min(hp, isBoss ? GameConst::BOSS_MAX_HP_THRESHOLD : GameConst::ENEMY_MAX_HP_THRESHOLD);
}

} // namespace Valdrin::Manager
