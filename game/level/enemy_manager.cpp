/*
 * Runs the fight of one level: common enemies come one by one, then a boss. OnLevelReady starts
 * the Starting routine, which makes an enemy, waits until the field has room and goes on;
 * OnEnemyDeath takes each death off the list and Progress counts it, calling the boss when the
 * count reaches the total. The boss's death clears the field. Seats are numbered column + 6 * row
 * and held as bits in _occupiedSeats, which spawning, moving and dying share, so a seat must be
 * freed by the position it was given for. InitIfNeeded has to run before seat positions mean
 * anything.
 */
#include "game/level/enemy_manager.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Valdrin::Manager {

using Utilities::CommonEnemyType;
namespace GameConst = Utilities::GameConst;
using Utilities::GameHelper;

void EnemyManager::OnCreate() {
    PersistentSingleton::OnCreate();
    // A second copy must not subscribe, or each death would be handled twice.
    if (!IsInstance()) return;
    _totalSeat.clear();
    for (int i = 0; i < GameConst::MAXIMUM_ENEMY_PER_ROW * GameConst::MAXIMUM_ENEMY_PER_COLUMN; ++i) _totalSeat.push_back(i);
    // Room for every seat, so picking one (a flickering enemy relocates mid-fight) never allocates.
    _candidates.reserve(_totalSeat.size());
    // The flag does not stop the routine: it holds Starting in its wait until the player respawns.
    Role::PlayerRole::OnPlayerDie.Subscribe(this, [this] {
        _isPlayerDie = true;
        if (Engine::Trace::On()) Engine::Trace::Emit("level_lose", {{"level", GameData::Instance().CurrentLevel()}});
    });
    Role::PlayerRole::OnPlayerRespawn.Subscribe(this, [this] { _isPlayerDie = false; });
    Role::FightEvents::OnEnemyDeath.Subscribe(this, [this](Role::EnemyRole* role) { OnEnemyDeath(role); });
    Role::FightEvents::OnOtherBlownApart.Subscribe(this, [this] { ForceCreateNew(); });
    Role::FightEvents::OnLevelReady.Subscribe(this, [this] { StartSpawning(); });
}

void EnemyManager::InitIfNeeded() {
    // Worked out once, so later changes to the bounds, the camera or the player's height do not
    // move the seats.
    if (_isInitProperties) return;
    const float left = boundInitEnemy.x, bottom = boundInitEnemy.y, right = boundInitEnemy.z, top = boundInitEnemy.w;
    // Columns stand in the middle of six equal strips: bounds from 0 to 12 give 1, 3, 5, 7, 9 and
    // 11.
    for (int i = 0; i < 6; ++i) _arrayPositionX[static_cast<size_t>(i)] = left + std::fabs(right - left) / 6 * (static_cast<float>(i) + 0.5f);
    // Rows stand on the upper edge of three equal strips: bounds from 0 to 6 give 2, 4 and 6.
    for (int j = 0; j < 3; ++j) _arrayPositionY[static_cast<size_t>(j)] = bottom + std::fabs(top - bottom) / 3 * static_cast<float>(j + 1);
    float edge = 34;
    // A size of 10 at an aspect of 1.5 puts the edge at 17; without a main camera 34 stands.
    if (Engine::Camera* cam = Engine::Camera::Main()) edge = cam->OrthographicSize * cam->Aspect() + 2;
    Engine::Transform* player = Role::Player::Trans();
    _swordmanStartPosition = {edge, player ? player->Position().y : 0};
    _isInitProperties = true;
}

void EnemyManager::StartSpawning() {
    _allowSpawning = true;
    InitIfNeeded();
    StartRoutine(Starting());
}

void EnemyManager::StopSpawning(bool waitResetEnemy) {
    _allowSpawning = false;
    // Stops a Starting routine in any of its waits; the boss call is a scheduler call and has to
    // be cancelled by itself.
    StopAllRoutines();
    GetWorld().GetScheduler().Cancel(_bossCall);
    // Must come before ResetAll, which may schedule a new cleanup that has to stay.
    GetWorld().GetScheduler().Cancel(_cleanupCall);
    ResetAll(waitResetEnemy);
}

void EnemyManager::StartNextLevel() {
    _allowSpawning = true;
    StartRoutine(WaitLoadNewLevel());
}

Engine::Routine EnemyManager::WaitLoadNewLevel() {
    co_await Engine::Wait(Data::Fight().Director.LoadWait);
    StartRoutine(Starting());
}

void EnemyManager::Prune() {
    // Drops references whose enemy no longer exists, so the list's size can be trusted as the
    // number on the field.
    std::erase_if(_listEnemy, [](const Engine::Ref<Role::EnemyRole>& r) { return !r; });
}

int EnemyManager::AliveCount() const {
    return static_cast<int>(std::count_if(_listEnemy.begin(), _listEnemy.end(), [](const auto& r) { return static_cast<bool>(r); }));
}

Engine::Routine EnemyManager::Starting() {
    if (!_allowSpawning) co_return;
    InitIfNeeded();
    co_await Engine::Wait(_waitNewLevel);
    // Reset after the wait, so deaths that come in during it do not count towards the new level.
    _isPlayerDie = false;
    _currentDeathInLevel = 0;
    _listEnemy.clear();
    _currentTotalEnemy = GameData::Instance().GetTotalEnemyByCurrentLevel();
    // The loop raises this before use, so the first enemy gets 0.
    _index = -1;
    if (Engine::Trace::On()) Engine::Trace::Emit("level_start", {{"level", GameData::Instance().CurrentLevel()}});
    OnLevelStart.Invoke(GameData::Instance().CurrentLevel());
    for (int i = 0; i < _currentTotalEnemy; ++i) {
        if (!_allowSpawning) co_return;
        // Can run ahead of i, because OnEnemyDeath raises it as well for an enemy that is not on
        // the list. Kind and delay follow this number, while i limits how many are made.
        ++_index;
        if (_currentDeathInLevel >= _currentTotalEnemy) co_return;
        _isFirstEnemy = _index == 0;
        CommonEnemyType type = GetEnemyType(_index);
        if (Role::EnemyRole* enemy = CreateEnemy(type)) {
            _listEnemy.emplace_back(enemy);
            OnEnemySpawned.Invoke(enemy->type);
            if (Engine::Trace::On())
                Engine::Trace::Emit("spawn", {{"kind", Utilities::ToString(enemy->type)},
                                              {"index", _index},
                                              {"seat", _lastSeat},
                                              {"alive", AliveCount()},
                                              {"x", enemy->GetTransform().Position().x},
                                              {"y", enemy->GetTransform().Position().y}});
        }
        // Holds the next spawn while the player is dead, while the first enemy still stands alone,
        // or while the field is full. With a threshold of 3, spawning goes on once 2 or fewer are
        // listed.
        co_await Engine::WaitWhile([this] {
            Prune();
            return _isPlayerDie || (_index == 0 && !_listEnemy.empty()) ||
                   static_cast<int>(_listEnemy.size()) > GameConst::ENEMY_COUNT_THRESHOLD_TO_SPAWN - 1;
        });
        if (_index < _currentTotalEnemy) {
            // The gap shrinks as the level goes on: 3 s with a step of 0.2 gives 2 s at index 5.
            // The clamp keeps late spawns from coming with no pause.
            co_await Engine::Wait(
                std::clamp(Data::Fight().Director.SpawnGap -
                               Data::Fight().Director.SpawnGapStep * static_cast<float>(_index),
                           GameConst::MINIMUM_DELAY_ENEMY_EACH, GameConst::MAXIMUM_DELAY_ENEMY_EACH));
        } else {
            co_await Engine::Wait(Data::Fight().Director.LastGap);
        }
    }
}

namespace {
constexpr int ENEMY_KINDS = 5; // Archer to Bomber
} // namespace

CommonEnemyType EnemyManager::GetEnemyType(int indexSpawn) {
    if (indexSpawn < Data::Fight().Director.ArchersFirst) return CommonEnemyType::Archer;
    const int band = Data::Fight().Director.KindBand;
    // Later spawns can draw from more kinds. At index 6 with a band of 10, r runs from 0 to 29,
    // which gives kinds 0 to 2; the halving is whole, so index 7 gives the same.
    int r = GameHelper::GetRandomInteger(0, (indexSpawn / 2) * band, false);
    // Bands of equal width count through the five kinds over and over; the sixth band is an archer's
    // again, as it has always played.
    return static_cast<CommonEnemyType>(r / band % ENEMY_KINDS);
}

Engine::Vec2 EnemyManager::GetEnemyPosition(bool isSwordman) {
    // Stays -1 when no seat is taken, and the spawn trace reports it so.
    _lastSeat = -1;
    if (isSwordman) return _swordmanStartPosition;
    _candidates.clear();
    for (int seat : _totalSeat)
        if (!IsSeatTaken(seat)) _candidates.push_back(seat);
    // With every seat taken, the newcomer shares the place of seat 0 and marks nothing.
    if (_candidates.empty()) return SeatPosition(0);
    int pick = _candidates[static_cast<size_t>(GameHelper::GetRandomInteger(0, static_cast<int>(_candidates.size()), false))];
    // Marked at the moment of choice, before the enemy stands there, so the next pick cannot give
    // the same seat.
    _occupiedSeats |= SeatBit(pick);
    _lastSeat = pick;
    return SeatPosition(pick);
}

Role::EnemyRole* EnemyManager::Make(const Engine::Template& t) {
    if (!t.Build) return nullptr;
    // Made inactive so it can be seated by its kind before any of its components wake up.
    Engine::SceneObject* o = GetWorld().Instantiate(t, {}, 0, nullptr, false);
    auto* role = o->GetComponent<Role::EnemyRole>();
    if (!role) {
        GetWorld().Destroy(o);
        return nullptr;
    }
    // Asked for only once a role is known to exist, so a template without one does not leave a
    // seat taken.
    o->GetTransform().SetPosition(GetEnemyPosition(role->type == CommonEnemyType::Swordman));
    o->SetActive(true);
    return role;
}

Role::EnemyRole* EnemyManager::CreateEnemy(CommonEnemyType type) {
    if (!EnemyPrefabs) return nullptr;
    switch (type) {
    case CommonEnemyType::Caster: return Make(EnemyPrefabs->Caster);
    case CommonEnemyType::Swordman: return Make(EnemyPrefabs->Swordman);
    case CommonEnemyType::Wizard: return Make(EnemyPrefabs->Wizard);
    case CommonEnemyType::Bomber: return Make(EnemyPrefabs->Bomber);
    case CommonEnemyType::Archer: return Make(EnemyPrefabs->Archer);
    }
    // Reached by a number outside the enum, since each named kind returns above. Starting skips
    // the null and goes on to its next spawn.
    Logger::ExtendLog::LogError("No enemy kind " + std::to_string(static_cast<int>(type)) + ": none is made");
    return nullptr;
}

void EnemyManager::BossShowOff() {
    if (!EnemyPrefabs || EnemyPrefabs->ListBosses.empty()) return;
    // Only the bosses the tables let come at this level; all of them should the tables let none.
    const int level = Manager::GameData::Instance().CurrentLevel() + 1;
    std::vector<int> allowed;
    auto& rows = EnemyConfigSheet::GetDictionary();
    for (int i = 0; i < static_cast<int>(EnemyPrefabs->ListBosses.size()); ++i) {
        auto row = rows.find(i + 5);
        // A boss without a row may come at any level. With CurrentLevel at 4 the test uses 5, so a
        // firstLevel of 5 is let in and 6 is not.
        if (row == rows.end() || row->second.firstLevel <= level) allowed.push_back(i);
    }
    if (allowed.empty())
        for (int i = 0; i < static_cast<int>(EnemyPrefabs->ListBosses.size()); ++i)
            allowed.push_back(i);
    // The draw picks a place in allowed, not a boss: with allowed holding 0 and 2, a draw of 1
    // gives boss 2.
    _indexBoss = allowed[static_cast<size_t>(GameHelper::GetRandomInteger(0, static_cast<int>(allowed.size()), false))];
    Role::EnemyRole* boss = Make(EnemyPrefabs->ListBosses[static_cast<size_t>(_indexBoss)]);
    if (!boss) return;
    // Listed like the others, so that OnEnemyDeath finds it and ends the level through IsBoss.
    _listEnemy.emplace_back(boss);
    if (Engine::Trace::On()) {
        auto& rows = EnemyConfigSheet::GetDictionary();
        auto row = rows.find(_indexBoss + 5);
        Engine::Trace::Emit("boss", {{"name", row != rows.end() ? row->second.enemyName : ""},
                                     {"kind", Utilities::ToString(boss->type)}});
    }
}

void EnemyManager::OnEnemyDeath(Role::EnemyRole* role) {
    // A null role matches nothing, not even a reference whose enemy is gone.
    auto it = std::find_if(_listEnemy.begin(), _listEnemy.end(), [role](const auto& r) { return role && r.Get() == role; });
    if (it != _listEnemy.end()) {
        if (role->IsBoss) {
            if (Engine::Trace::On()) Engine::Trace::Emit("level_win", {{"level", GameData::Instance().CurrentLevel()}});
            // The boss is not counted by Progress. Its body stays for the delay in ResetAll, while
            // the list and the seats are cleared now.
            ResetAll(true);
            return;
        }
        _listEnemy.erase(it);
        if (_isFirstEnemy) {
            // Makes the first death count as exactly 1, since Progress adds one right after.
            _currentDeathInLevel = 0;
            _listEnemy.clear();
            _occupiedSeats = 0;
        }
        Progress(role);
        return;
    }
    if (_isFirstEnemy) {
        _currentDeathInLevel = 1;
        _listEnemy.clear();
        _occupiedSeats = 0;
    }
    ++_index;
}

void EnemyManager::ReleaseSeat(Engine::Vec2 position) {
    // Only an enemy standing on a seat frees one: a swordman has none, and must not free the seat
    // of whoever sits first in the row it happens to stand level with.
    int column = -1, row = -1;
    for (int i = 0; i < 6; ++i)
        if (std::fabs(position.x - _arrayPositionX[static_cast<size_t>(i)]) < 0.1f) {
            column = i;
            break;
        }
    for (int j = 0; j < 3; ++j)
        if (std::fabs(position.y - _arrayPositionY[static_cast<size_t>(j)]) < 0.1f) {
            row = j;
            break;
        }
    if (column < 0 || row < 0) return;
    // Turns the place back into its number: column 2 in row 1 is seat 8.
    _occupiedSeats &= ~SeatBit(column + 6 * row);
}

void EnemyManager::Progress(Role::EnemyRole* role) {
    ++_currentDeathInLevel;
    UI::GameplayUI::OnProgressLevelChange.Invoke(_currentDeathInLevel, _currentTotalEnemy);
    // Goes by where the enemy stands now, so it must still be on its seat when its death is
    // reported.
    if (role) ReleaseSeat(role->GetTransform().Position());
    // Tested for equality, so a death past the total does not call a second boss.
    if (_currentDeathInLevel == _currentTotalEnemy) {
        _occupiedSeats = 0;
        // The handle is kept so that StopSpawning can call the boss off.
        _bossCall = GetWorld().GetScheduler().After(
            Data::Fight().Director.BossCall, [this] { BossShowOff(); }, this);
    }
}

Engine::Vec2 EnemyManager::GetRandomPosition(Role::EnemyRole& role) {
    const Engine::Vec2 from = role.GetTransform().Position();
    const int old = SeatAt(from);
    ReleaseSeat(from);
    const int seats = static_cast<int>(_totalSeat.size());
    // Counted after the old seat was freed, so more than 1 free means there is another to go to.
    // With 18 seats and 17 held by others, only the old one is left and may be given again.
    const bool elsewhere = old >= 0 && seats - std::popcount(_occupiedSeats) > 1;
    // Marked as taken just for the draw, so the enemy does not get its own seat back; the mark is
    // lifted right after. The new seat is already held on return, so the caller has to move the
    // enemy there for its death to free it.
    if (elsewhere) _occupiedSeats |= SeatBit(old);
    Engine::Vec2 to = GetEnemyPosition(false);
    if (elsewhere) _occupiedSeats &= ~SeatBit(old);
    return to;
}

std::set<int> EnemyManager::OccupiedSeats() const {
    std::set<int> seats;
    for (int seat = 0; seat < 64; ++seat)
        if (IsSeatTaken(seat)) seats.insert(seat);
    return seats;
}

int EnemyManager::SeatAt(Engine::Vec2 position) const {
    // Before InitIfNeeded the arrays hold no real seats, and a position could match one by
    // accident.
    if (!_isInitProperties) return -1;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 6; ++i)
            if (std::fabs(position.x - _arrayPositionX[static_cast<size_t>(i)]) < 0.1f &&
                std::fabs(position.y - _arrayPositionY[static_cast<size_t>(j)]) < 0.1f)
                return i + 6 * j;
    return -1;
}

void EnemyManager::ResetAll(bool waitEnemy) {
    _currentDeathInLevel = 0;
    // The bodies to clear are the ones on the field now, never those of a level started since.
    auto clear = [this, bodies = _listEnemy] {
        for (const auto& r : bodies)
            if (r) GetWorld().Destroy(&r->Object());
    };
    // The cleanup has its own copy, so the list can be emptied now while the bodies stay on the
    // field.
    _listEnemy.clear();
    if (waitEnemy) {
        _cleanupCall = GetWorld().GetScheduler().After(1.5f, clear, this);
    } else {
        clear();
    }
    _occupiedSeats = 0;
    UI::GameplayUI::OnProgressLevelChange.Invoke(0, _currentTotalEnemy);
}

} // namespace Valdrin::Manager
