/*
 * Gathers the names, limits, balancing values and text templates that game code refers to by
 * constant. Nothing here runs; the members are static, so no GameConst object is needed. The
 * combat values also appear in fight_const.hpp, in a namespace that is called GameConst too. C++
 * does not allow both in one translation unit, so include one or the other and keep their values
 * equal.
 */
#pragma once

#include "engine/core/math.hpp"

#include <cstdint>

namespace Valdrin::Utilities {

// The shared vocabulary of the game. Tag, trigger and scene names must match authored content.
struct GameConst {
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
    static constexpr const char* GAMEPLAY_SCENE = "Gameplay";
    static constexpr const char* BOSS_SCENE = "Boss";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr const char* WEAPON_TAG = "Weapon";
    static constexpr const char* ENVIRONMENT_TAG = "Environment";
    static constexpr const char* HELMET_TAG = "Helmet";
    static constexpr const char* SHIELD_TAG = "Shield";
    static constexpr const char* WALL_TAG = "Wall";
    static constexpr const char* FLICKER_TAG = "FlickerArea";
    static constexpr const char* PROTECTION_TAG = "Protection";
    static constexpr const char* HEAD_TAG = "Head";
    static constexpr const char* BODY_TAG = "Body";

    static constexpr const char* ATTACK_TRIGGER = "attack";
    static constexpr const char* IDLE_TRIGGER = "idle";
    static constexpr const char* HIT_TRIGGER = "hit";
    static constexpr const char* CONGRAT_TRIGGER = "congrat";
    static constexpr const char* CONTINUE_TRIGGER = "continue";

    // Item ids run from 0 to the count minus one, so twelve weapons mean ids 0 to 11, the same
    // span as WeaponIntrinsicType. Adding a weapon means raising the count and adding its effect
    // together.
    static constexpr int NUMBER_PLAYER_WEAPON = 12;
    static constexpr int NUMBER_HELMET = 12;
    static constexpr int NUMBER_SHIELD = 8;
    static constexpr int MAX_UPGRADE_WEAPON_LEVEL = 5;
    static constexpr int MAX_REWARD_COUNT = 4;
    static constexpr int NUMBER_ACHIEVEMENT = 10;
    static constexpr int NUMBER_OF_TIME_REVIVE = 1;
    static constexpr int NUMBER_LEVEL_MYSTERY = 5;
    static constexpr int GOLD_HEADSHOT = 8;
    // The largest stored values the game plays and shows: a save that holds more (or less than
    // zero) is read back within these bounds.
    static constexpr int MAX_LEVEL = 9999;
    // Low enough that two full purses still fit an int: 999,999,999 twice is 1,999,999,998, below
    // 2,147,483,647.
    static constexpr int MAX_GOLD = 999999999;
    // What a stored count (crafts of a weapon, power-ups, adverts watched, claims of an
    // achievement) is read within: far beyond play, far from overflowing.
    static constexpr int MAX_STORED_COUNT = 999999999;

    static constexpr float RATE_INIT_HIT_RATE_BY_LEVEL = 0.4f;
    static constexpr float MAXIMUM_HIT_RATE_INIT = 30;
    static constexpr float MAXIMUM_THRESHOLD_HIT_RATE = 60;
    // Used as an exponent, not a factor: GameData computes (level + 1) to this power, plus 2.
    // Being below 1, it makes the number of enemies grow more slowly as levels rise.
    static constexpr float RATE_TOTAL_ENEMY_BY_LEVEL = 0.8f;
    static constexpr int ENEMY_COUNT_THRESHOLD_TO_SPAWN = 4;
    static constexpr int MAXIMUM_ENEMY_PER_ROW = 6;
    static constexpr int MAXIMUM_ENEMY_PER_COLUMN = 3;
    static constexpr float MINIMUM_DELAY_ENEMY_EACH = 0.5f;
    static constexpr float MAXIMUM_DELAY_ENEMY_EACH = 2.5f;
    // The caps that GameData::GetHp applies. With a base of 100, a normal enemy reaches 350 at
    // level 51 (100 + 255 - 5) and gains no more after that.
    static constexpr int ENEMY_MAX_HP_THRESHOLD = 350;
    static constexpr int BOSS_MAX_HP_THRESHOLD = 1500;

    static constexpr float TIME_AUTO_POOL = 6;
    static constexpr float EXTEND_WEAPON_FORCE = 120;
    static constexpr float EXTEND_HIT_FORCE = 0.01f;
    static constexpr float EXTEND_HEAD_DAMAGE_RATE = 2.0f;
    static constexpr float EXTEND_BODY_DAMAGE_RATE = 1.5f;
    static constexpr float HALF_BODY = 3.0f;
    static constexpr float ANGLE_THRESHOLD = 60;
    static constexpr float MINIMUM_DISTANCE_TO_SHOOT = 0.35f;
    static constexpr float MAXIMUM_LINE_THRESHOLD = 4.0f;
    static constexpr float MULTY_FORCE = 200;
    static constexpr float SHORT_PI = 3.1415927f;
    // The smallest positive float: the subnormal with bit pattern 1, not FLT_MIN.
    static constexpr float SMALLEST_FLOAT_BIGGER_THAN_ZERO = 1.401298e-45f;
    // Far above the 1500 that GetHp allows a boss, so one hit of this size exceeds the full health
    // of any enemy it computes.
    static constexpr int DAMAGE_TO_DEATH = 1000000;

    static constexpr const char* WEAPON_POOL = "WeaponPool";
    static constexpr const char* EFFECT_POOL = "EffectPool";
    static constexpr const char* INFROM_POOL = "InformPool";
    static constexpr const char* FMT = "O";
    // Not constexpr like the other members, so it cannot be used where a compile-time constant is
    // required. The inline keyword lets the header define it while all including files share one
    // object.
    static inline const Engine::Vec3 BUTTON_PUNCH_RATE{7.5f, 0, 0};

    // The {0} slot sits inside the colour tags so that only the number is coloured, not the label.
    static constexpr const char* LEVEL_TEXT = "Level: <color=\"yellow\">{0}</color>";
    static constexpr const char* DAMAGE_TEXT = "Damage: <color=\"yellow\">{0}</color>";
    static constexpr const char* BRAVE_TEXT = "Brave: <color=\"yellow\">{0}</color>";
    // Differs from BRAVE_TEXT in colour only, so a change of wording belongs in both.
    static constexpr const char* BRAVE_TEXT_2 = "Brave: <color=\"red\">{0}</color>";
    // Takes two values in a fixed order: the number of hits, then the part to protect.
    static constexpr const char* BRAVE_DESC_TEXT =
        "Avoid <color=\"yellow\">{0}</color> hit(s) to the <color=\"yellow\">{1}</color>.";
    static constexpr const char* UNLOCK_CONDITION_TEXT =
        "Unlock Condition: {0}.<br>You have <color=\"yellow\">{1}</color>.";
    static constexpr const char* CONDITION_ENEMY_KILL = "Kill <color=\"yellow\">{0}</color> enemies";
    static constexpr const char* CONDITION_ENEMY_HEADSHOT = "Headshot <color=\"yellow\">{0}</color> enemies";
    // The count in red until it meets the goal, then in green: a met requirement reads as met.
    static constexpr const char* ENEMY_KILLED_CONDITION_TEXT = "*Enemy Killed<br>(<color=\"red\">{0}/{1}</color>)";
    static constexpr const char* ENEMY_HEADSHOT_CONDITION_TEXT =
        "*Enemy Headshot<br>(<color=\"red\">{0}/{1}</color>)";
    // Keeps the slots of the red version, count first and goal second, so the same arguments fit
    // either template.
    static constexpr const char* ENEMY_KILLED_CONDITION_MET_TEXT =
        "*Enemy Killed<br>(<color=#7fe07f>{0}/{1}</color>)";
    static constexpr const char* ENEMY_HEADSHOT_CONDITION_MET_TEXT =
        "*Enemy Headshot<br>(<color=#7fe07f>{0}/{1}</color>)";

    // The texts do not always follow the constant names (POP_UP_ADS_NOT_READY holds
    // "PopUpAdsNotAvailable"), so refer to the constant instead of retyping its name.
    static constexpr const char* POP_UP_UPGRADE = "PopUpUpgrade";
    static constexpr const char* POP_UP_WEAPON_INFO = "PopUpWeaponInfo";
    static constexpr const char* POP_UP_HELMET_INFO = "PopUpHelmetInfo";
    static constexpr const char* POP_UP_SHIELD_INFO = "PopUpShieldInfo";
    static constexpr const char* POP_UP_ACHIEVEMENT = "PopUpAchievement";
    static constexpr const char* POP_UP_SHOP = "PopUpShop";
    static constexpr const char* POP_UP_NOT_ENOUGHT_GOLD = "PopUpNotEnoughGold";
    static constexpr const char* POP_UP_ADS_NOT_READY = "PopUpAdsNotAvailable";
    static constexpr const char* POP_UP_OPEN_CHEST = "PopUpOpenChest";
};

} // namespace Valdrin::Utilities
