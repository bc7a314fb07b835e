/*
 * Turns two events into delayed calls: the player's death replays the level, and the boss's death
 * moves on to the next one. The state of the level stays in GameData and EnemyManager.
 */
#include "game/level/level_flow.hpp"

#include "engine/core/world.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/screens/gameplay_ui_events.hpp"
#include "game/services/firebase_logger.hpp"

namespace Valdrin::Manager {

void LevelFlow::OnEnabled() {
    // Calls are bound to this component: leaving the scene drops them with it.
    Role::PlayerRole::OnPlayerDie.Subscribe(this, [this] {
        GetWorld().GetScheduler().After(RestartDelay, [this] {
            if (spawner) spawner->SpawnPlayer();
            auto& director = EnemyManager::Instance();
            // StopSpawning must come first: after StartSpawning it would end the new routine.
            // Passing false destroys the old enemies at once, before new ones come.
            director.StopSpawning(false);
            director.StartSpawning();
        }, this);
    });
    UI::GameplayUI::OnBossDie.Subscribe(this, [this] {
        ThirdSDK::FirebaseLogger::LogLevel(GameData::Instance().CurrentLevel(), Utilities::LogLevelStatus::Win);
        auto& scheduler = GetWorld().GetScheduler();
        // Keep LevelUpDelay below NextLevelDelay, so the number is raised before the next level
        // reads its enemy count.
        scheduler.After(LevelUpDelay, [] { GameData::Instance().IncreaseLevel(); }, this);
        scheduler.After(NextLevelDelay, [] { EnemyManager::Instance().StartNextLevel(); }, this);
    });
}

void LevelFlow::OnDisabled() {
    Role::PlayerRole::OnPlayerDie.Unsubscribe(this);
    UI::GameplayUI::OnBossDie.Unsubscribe(this);
}

} // namespace Valdrin::Manager
