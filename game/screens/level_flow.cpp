/*
 * Moves the fight from one level state to another: won, replayed, revived, left or continued.
 * Progress is kept in GameData, waves in EnemyManager, and the pause and interstitial permissions
 * in GameplayUI's shared flags, so the methods here mostly set the order of calls between them.
 * Win raises the stored level, and NextLevel later starts from that raised value. Replay stops the
 * waves, resets the player and views, then starts the waves again.
 */
#include "game/screens/level_flow.hpp"

#include "engine/core/world.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/feedback/scene_fader.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/mystery_chests.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/firebase_logger.hpp"

namespace Valdrin::UI {

using Manager::EnemyManager;
using Manager::GameData;
using Utilities::LogLevelStatus;

void LevelFlow::OnCreate() {
    Singleton::OnCreate();
    Role::FightEvents::OnPlayerLost.Subscribe(this, [] {
        ThirdSDK::FirebaseLogger::LogLevel(GameData::Instance().CurrentLevel(), LogLevelStatus::Lose);
    });
}

void LevelFlow::Win() {
    // Read before IncreaseLevel, because the chest and the log entry belong to the level just won
    // and not to the one after it.
    const int level = GameData::Instance().CurrentLevel();
    {
        // Lives to the closing brace, so the raised level and the chest fall into the same
        // exchange, which is over before the win is logged.
        Utilities::GameSaver::Exchange exchange;
        GameData::Instance().IncreaseLevel();
        if (Manager::MysteryChests::EarnsChest(level)) {
            Data::MysteryChestRecord chest;
            chest.level = level;
            chest.numberItem = Manager::MysteryChests::NumberItemFor(level);
            Manager::MysteryChests::Push(chest);
        }
    }
    ThirdSDK::FirebaseLogger::LogLevel(level, LogLevelStatus::Win);
}

void LevelFlow::Replay(bool newPlayer) {
    // A replay in the second after the boss fell plays the level again: it did not end after all.
    GameplayUI::AllowPauseLogic = true;
    EnemyManager::Instance().StopSpawning(false);
    // Stays null for a new player, and also when no player role exists; the equipment reset is
    // skipped in both cases.
    Role::PlayerRole* living = newPlayer ? nullptr : Role::Player::Role();
    if (living) {
        living->ResetEquipmentIndex();
        living->PrepareOnNext();
    }
    // Views are reset while no waves are spawning and before a new player is made, so what they
    // clear belongs to the old attempt.
    OnLevelReset.Invoke();
    if (newPlayer) Revive();
    EnemyManager::Instance().StartSpawning();
    GameplayUI::OnNewGameplay.Invoke();
}

void LevelFlow::Revive() {
    // Without a spawner in the world nothing happens.
    if (auto* spawner = GetWorld().FindComponent<Role::Spawner>()) spawner->SpawnPlayer();
}

void LevelFlow::GoHome(bool fromFight) {
    // Coming from the reward panel, the waves are left alone and no interstitial is asked for; the
    // rest of the way home is the same for both.
    if (fromFight) EnemyManager::Instance().StopSpawning(false);
    GameplayUI::AllowPauseLogic = false;
    GameplayUI::AllowShowInters = false;
    if (fromFight) ThirdSDK::AdsManager::Instance().ShowInterstitial();
    Manager::SoundManager::Instance().FadeOffGameplayBGM();
    Utilities::SceneFader::Instance().LoadScene(Utilities::GameConst::MAIN_MENU_SCENE);
}

void LevelFlow::NextLevel() {
    // After a win the stored level is already the next one, so the start is logged for the level
    // about to be played.
    ThirdSDK::FirebaseLogger::LogLevel(GameData::Instance().CurrentLevel(), LogLevelStatus::Start);
    Manager::AchievementHandler::Instance().PlusAchievement(Utilities::AchievementType::PlayedTimes, 1);
    EnemyManager::Instance().StartNextLevel();
    GameplayUI::AllowPauseLogic = true;
    GameplayUI::AllowShowInters = true;
    ThirdSDK::AdsManager::Instance().ShowBanner();
}

} // namespace Valdrin::UI
