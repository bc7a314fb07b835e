#pragma once

#include "engine/core/event.hpp"
#include "game/foundation/singleton.hpp"

namespace Valdrin::Manager {

// The one in-memory record of the player's progress. Every change is stored at once and
// announced through a class-wide event.
class GameData : public Utilities::PersistentSingleton<GameData> {
public:
    static inline Engine::Event<> OnLevelChange;
    static inline Engine::Event<> OnWeaponChange;
    static inline Engine::Event<> OnHelmetChange;
    static inline Engine::Event<> OnShieldChange;
    static inline Engine::Event<int> OnNumberKilledChange;
    static inline Engine::Event<int> OnNumberHeadshotChange;
    static inline Engine::Event<int> OnScoreChange;
    static inline Engine::Event<int> OnGoldChange;
    static inline Engine::Event<int> OnHighScoreChange;

    int CurrentLevel() const { return _currentLevel; }
    int CurrentWeaponId() const { return _currentWeaponId; }
    int CurrentHelmetId() const { return _currentHelmetId; }
    int CurrentShieldId() const { return _currentShieldId; }
    int NumberKilledEnemy() const { return _numberKilledEnemy; }
    int NumberHeadshot() const { return _numberHeadshot; }
    int CurrentScore() const { return _currentScore; }
    int Gold() const { return _gold; }
    int HighScore() const { return _highScore; }

    void LoadData();
    void SaveData();

    void SetLevel(int level);
    void IncreaseLevel();
    void SetCurrentWeapon(int id);
    void SetCurrentHelmet(int id);
    void SetCurrentShield(int id);
    void AddNumberEnemyKilled(int number);
    void AddNumberHeadshot(int number);
    void AddGold(int value);
    bool MinusGold(int value);
    void AddScore(int value);
    void MinusScore(int value);
    void SetScore(int value);
    void SetHighScore(int value);
    void SaveHighScore();

    int GetTotalEnemyByCurrentLevel() const;
    int GetHp(int baseHp, bool isBoss) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    int _currentLevel = 0;
    int _currentWeaponId = 0;
    int _currentHelmetId = -1;
    int _currentShieldId = -1;
    int _numberKilledEnemy = 0;
    int _numberHeadshot = 0;
    int _currentScore = 0;
    int _gold = 0;
    int _highScore = 0;
    // Only the copy that loaded the record may write it back: a duplicate removing itself must
    // never store its defaults over the player's progress.
    bool _loaded = false;
};

} // namespace Valdrin::Manager
