/*
 * Passes a reward on to the store that keeps it: the gold total, the weapon, helmet and shield
 * data, or the power-up counts. The type alone picks the store, and the unlock kinds also go
 * through CountUnlock to advance achievements.
 */
#include "game/progression/reward_data.hpp"

#include "game/foundation/game_data.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/power_up_data.hpp"
#include "game/progression/weapon_data_handler.hpp"

namespace Valdrin::Data {

using Manager::AchievementHandler;
using Manager::WeaponDataHandler;
using Utilities::AchievementType;
using Utilities::RewardType;

namespace {

// Each unlock counts twice, under its own kind and under UnlockAny: one helmet and one shield make
// 1, 1 and 2.
void CountUnlock(AchievementType kind) {
    AchievementHandler::Instance().PlusAchievement(kind, 1);
    AchievementHandler::Instance().PlusAchievement(AchievementType::UnlockAny, 1);
}

} // namespace

void RewardData::Reward() const {
    switch (type) {
    case RewardType::Gold:
        Manager::GameData::Instance().AddGold(_amount);
        break;
    case RewardType::UnlockWeapon:
        WeaponDataHandler::Instance().SetUnlockWeapon(_id);
        CountUnlock(AchievementType::UnlockWeapon);
        break;
    case RewardType::CraftWeapon:
        WeaponDataHandler::Instance().AddCraftAt(_id, _amount);
        break;
    case RewardType::UnlockHelmet:
        WeaponDataHandler::Instance().UnlockHelmetAt(_id);
        CountUnlock(AchievementType::UnlockHelmet);
        break;
    case RewardType::UnlockShield:
        WeaponDataHandler::Instance().UnlockShieldAt(_id);
        CountUnlock(AchievementType::UnlockShield);
        break;
    case RewardType::Item:
        // An _amount below 1 or an unknown _id is refused there, and the result is not passed on
        // to the caller.
        PowerUpData::Instance().AddPowerUpAt(_id, _amount);
        break;
    }
}

} // namespace Valdrin::Data
