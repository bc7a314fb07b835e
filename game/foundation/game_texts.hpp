/*
 * Format patterns and popup names for the screens, held as constants. Numbered placeholders, in
 * the form FormatText fills, stand for the values, and the markup around them sets colours and
 * line breaks. A changed pattern must keep its placeholder numbers in step with the order in which
 * its callers pass the values.
 */
#pragma once

#include "engine/core/math.hpp"

// Part of GameConst, the game's shared vocabulary: the texts the screens format and the names of
// the popups.
namespace Valdrin::Utilities::GameConst {

inline constexpr const char* FMT = "O";
inline const Engine::Vec3 BUTTON_PUNCH_RATE{7.5f, 0, 0};

inline constexpr const char* LEVEL_TEXT = "Level: <color=\"yellow\">{0}</color>";
inline constexpr const char* DAMAGE_TEXT = "Damage: <color=\"yellow\">{0}</color>";
inline constexpr const char* BRAVE_TEXT = "Brave: <color=\"yellow\">{0}</color>";
inline constexpr const char* BRAVE_TEXT_2 = "Brave: <color=\"red\">{0}</color>";
// FormatText takes either all texts or all ints, so if {1} is given as a word, the count for {0}
// must be passed as text too.
inline constexpr const char* BRAVE_DESC_TEXT =
    "Avoid <color=\"yellow\">{0}</color> hit(s) to the <color=\"yellow\">{1}</color>.";
// {0} has room for a whole condition such as CONDITION_ENEMY_KILL. Both patterns use {0}, so fill
// the inner one first, then pass its result here.
inline constexpr const char* UNLOCK_CONDITION_TEXT =
    "Unlock Condition: {0}.<br>You have <color=\"yellow\">{1}</color>.";
inline constexpr const char* CONDITION_ENEMY_KILL = "Kill <color=\"yellow\">{0}</color> enemies";
inline constexpr const char* CONDITION_ENEMY_HEADSHOT = "Headshot <color=\"yellow\">{0}</color> enemies";
// The count in red until it meets the goal, then in green: a met requirement reads as met.
inline constexpr const char* ENEMY_KILLED_CONDITION_TEXT =
    "*Enemy Killed<br>(<color=\"red\">{0}/{1}</color>)";
inline constexpr const char* ENEMY_HEADSHOT_CONDITION_TEXT =
    "*Enemy Headshot<br>(<color=\"red\">{0}/{1}</color>)";
// Takes the same two values in the same order as the red pattern, so a caller only has to choose
// the pattern: 3/10 goes in red, 10/10 in green.
inline constexpr const char* ENEMY_KILLED_CONDITION_MET_TEXT =
    "*Enemy Killed<br>(<color=#7fe07f>{0}/{1}</color>)";
inline constexpr const char* ENEMY_HEADSHOT_CONDITION_MET_TEXT =
    "*Enemy Headshot<br>(<color=#7fe07f>{0}/{1}</color>)";

inline constexpr const char* POP_UP_UPGRADE = "PopUpUpgrade";
inline constexpr const char* POP_UP_WEAPON_INFO = "PopUpWeaponInfo";
inline constexpr const char* POP_UP_HELMET_INFO = "PopUpHelmetInfo";
inline constexpr const char* POP_UP_SHIELD_INFO = "PopUpShieldInfo";
inline constexpr const char* POP_UP_ACHIEVEMENT = "PopUpAchievement";
inline constexpr const char* POP_UP_SHOP = "PopUpShop";
inline constexpr const char* POP_UP_NOT_ENOUGHT_GOLD = "PopUpNotEnoughGold";
inline constexpr const char* POP_UP_ADS_NOT_READY = "PopUpAdsNotAvailable";
inline constexpr const char* POP_UP_OPEN_CHEST = "PopUpOpenChest";

} // namespace Valdrin::Utilities::GameConst
