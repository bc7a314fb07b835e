#pragma once

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/routine.hpp"
#include "engine/timing/scheduler.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/singleton.hpp"
#include "game/level/enemy_list_data.hpp"
#include "game/progression/fight_tunables.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Valdrin::Role {
class EnemyRole;
}

namespace Valdrin::Manager {

// The seat rectangle in world units: x left, y bottom, z right, w top.
struct SeatBounds {
    float x = 4, y = -12, z = 28, w = 8;
};

// Runs every level: how many normal enemies, of which kind, when and where each one comes,
// holding while the player is dead, then the boss, then the cleared field.
class EnemyManager : public Utilities::PersistentSingleton<EnemyManager> {
public:
    std::shared_ptr<const Data::Scriptable::EnemyListData> EnemyPrefabs;
    SeatBounds boundInitEnemy;

    // A normal enemy of the given kind came on (tools and statistics listen).
    static inline Engine::Event<Utilities::CommonEnemyType> OnEnemySpawned;
    // A level's first wave is about to come on (the stored level).
    static inline Engine::Event<int> OnLevelStart;

    void StartSpawning();
    void StopSpawning(bool waitResetEnemy);
    void StartNextLevel();
    // An enemy's death report; absent for a fighter that is not an enemy.
    void OnEnemyDeath(Role::EnemyRole* role);
    void ForceCreateNew() { OnEnemyDeath(nullptr); }
    // Frees the seat `role` stands on and takes another free one (the seat just left only when
    // no other is free); returns where to stand. The flicker moves enemies with it.
    Engine::Vec2 GetRandomPosition(Role::EnemyRole& role);
    // The seat a position stands on, or -1 when it is on none.
    int SeatAt(Engine::Vec2 position) const;
    bool IsSeatTaken(int seat) const { return (_occupiedSeats & SeatBit(seat)) != 0; }
    // The seat the last placement took, or -1 when it took none (a swordman, a full grid).
    int LastSeat() const { return _lastSeat; }
    // Where an enemy on a seat (column + 6 x row) stands, its feet on its stone; the grid is laid
    // out when spawning first starts.
    Engine::Vec2 SeatPosition(int seat) const {
        return {_arrayPositionX[static_cast<size_t>(seat % 6)],
                _arrayPositionY[static_cast<size_t>(seat / 6)]};
    }

    Engine::Vec2 GetEnemyPosition(bool isSwordman);
    Utilities::CommonEnemyType GetEnemyType(int indexSpawn);
    Role::EnemyRole* CreateEnemy(Utilities::CommonEnemyType type);
    void BossShowOff();

    int IndexBoss() const { return _indexBoss; }
    int CurrentDeathInLevel() const { return _currentDeathInLevel; }
    int CurrentTotalEnemy() const { return _currentTotalEnemy; }
    // Enemies of the level not yet reported dead, the boss included.
    int AliveCount() const;
    bool IsPlayerDead() const { return _isPlayerDie; }
    // Seats taken, numbered column + 6 x row.
    std::set<int> OccupiedSeats() const;

protected:
    void OnCreate() override;

private:
    Engine::Routine Starting();
    Engine::Routine WaitLoadNewLevel();
    void InitIfNeeded();
    void Progress(Role::EnemyRole* role);
    void ResetAll(bool waitEnemy);
    void ReleaseSeat(Engine::Vec2 position);
    void Prune();
    Role::EnemyRole* Make(const Engine::Template& t);
    static uint64_t SeatBit(int seat) { return seat >= 0 && seat < 64 ? uint64_t{1} << seat : 0; }

    int _currentDeathInLevel = 0;
    int _currentTotalEnemy = 0;
    Engine::Vec2 _swordmanStartPosition;
    std::array<float, 6> _arrayPositionX{};
    std::array<float, 3> _arrayPositionY{};
    // Seats taken, one bit each: placing and flickering allocate nothing.
    uint64_t _occupiedSeats = 0;
    static_assert(Utilities::GameConst::MAXIMUM_ENEMY_PER_ROW * Utilities::GameConst::MAXIMUM_ENEMY_PER_COLUMN <= 64);
    std::vector<int> _totalSeat;
    std::vector<int> _candidates;
    std::vector<Engine::Ref<Role::EnemyRole>> _listEnemy;
    bool _isInitProperties = false;
    bool _allowSpawning = false;
    float _waitNewLevel = Data::Fight().Director.StartWait;
    int _indexBoss = 0;
    bool _isPlayerDie = false;
    bool _isFirstEnemy = false;
    int _index = -1;
    int _lastSeat = -1;
    // End-of-level calls, cancelled when spawning stops so none reaches into a replayed level.
    Engine::CallHandle _bossCall;
    Engine::CallHandle _cleanupCall;
};

} // namespace Valdrin::Manager
