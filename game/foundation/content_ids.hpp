#pragma once

#include <array>

// Ids that the game's templates carry into the configuration tables. The data asset must hold a
// row for each of them; the loader refuses it otherwise.
namespace Valdrin::Content {

// Rows of EnemyConfigSheet. The five normal kinds use their CommonEnemyType value; the bosses
// follow them, so the boss banner reads row BOSS_CONFIG_FIRST + index in the boss list.
inline constexpr int ENEMY_CONFIG_ARCHER = 0;
inline constexpr int ENEMY_CONFIG_CASTER = 1;
inline constexpr int ENEMY_CONFIG_SWORDMAN = 2;
inline constexpr int ENEMY_CONFIG_WIZARD = 3;
inline constexpr int ENEMY_CONFIG_BOMBER = 4;
inline constexpr int ENEMY_CONFIG_BOSS_ARCHER = 5;
inline constexpr int ENEMY_CONFIG_BOSS_WIZARD = 6;
inline constexpr int ENEMY_CONFIG_BOSS_SWORDMAN = 7;
inline constexpr int ENEMY_CONFIG_BOSS_CASTER = 8;
inline constexpr int ENEMY_CONFIG_BOSS_BOMBER = 9;

inline constexpr int BOSS_CONFIG_FIRST = ENEMY_CONFIG_BOSS_ARCHER;
inline constexpr int NUMBER_BOSS = 5;

inline constexpr std::array<int, 10> ENEMY_CONFIG_IDS = {
    ENEMY_CONFIG_ARCHER,      ENEMY_CONFIG_CASTER,      ENEMY_CONFIG_SWORDMAN,    ENEMY_CONFIG_WIZARD,
    ENEMY_CONFIG_BOMBER,      ENEMY_CONFIG_BOSS_ARCHER, ENEMY_CONFIG_BOSS_WIZARD, ENEMY_CONFIG_BOSS_SWORDMAN,
    ENEMY_CONFIG_BOSS_CASTER, ENEMY_CONFIG_BOSS_BOMBER,
};

// Rows of EnemyWeaponConfigSheet. Row 3 is fixed: the damage of any spear that does not take its
// damage from the player's weapon level; row 8 is fixed: the swordman's blade.
inline constexpr int ENEMY_WEAPON_ARROW = 0;
inline constexpr int ENEMY_WEAPON_HEAVY_ARROW = 1;
inline constexpr int ENEMY_WEAPON_FIREBALL = 2;
inline constexpr int ENEMY_WEAPON_SPEAR = 3;
inline constexpr int ENEMY_WEAPON_GREAT_FIREBALL = 4;
inline constexpr int ENEMY_WEAPON_BOMB = 5;
inline constexpr int ENEMY_WEAPON_HEAVY_BOMB = 6;
inline constexpr int ENEMY_WEAPON_GREAT_BOMB = 7;
inline constexpr int ENEMY_WEAPON_BLADE = 8;

// The factory's projectile arrays are indexed by variant; entry k of each array is the template
// that carries the weapon id at position k here.
inline constexpr std::array<int, 2> ARROW_WEAPON_IDS = {ENEMY_WEAPON_ARROW, ENEMY_WEAPON_HEAVY_ARROW};
inline constexpr std::array<int, 2> FIREBALL_WEAPON_IDS = {ENEMY_WEAPON_FIREBALL,
                                                           ENEMY_WEAPON_GREAT_FIREBALL};
inline constexpr std::array<int, 3> BOMB_WEAPON_IDS = {ENEMY_WEAPON_BOMB, ENEMY_WEAPON_HEAVY_BOMB,
                                                       ENEMY_WEAPON_GREAT_BOMB};

inline constexpr std::array<int, 9> ENEMY_WEAPON_IDS = {
    ENEMY_WEAPON_ARROW,      ENEMY_WEAPON_HEAVY_ARROW,    ENEMY_WEAPON_FIREBALL,
    ENEMY_WEAPON_SPEAR,      ENEMY_WEAPON_GREAT_FIREBALL, ENEMY_WEAPON_BOMB,
    ENEMY_WEAPON_HEAVY_BOMB, ENEMY_WEAPON_GREAT_BOMB,     ENEMY_WEAPON_BLADE,
};

} // namespace Valdrin::Content
