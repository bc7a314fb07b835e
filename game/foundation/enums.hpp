/*
 * Defines the sets of kinds that combat, sound, rewards and logging share, each on a 32-bit
 * integer with explicit values. Five of them also have a ToString, whose name table is indexed by
 * the value, so a new entry there needs a new name at the same position.
 */
#pragma once

#include <cstdint>

// The numeric values are written into templates, tables and saves: never renumber.
namespace Valdrin::Utilities {

enum class RoleState : int32_t { Death = 0, Normal = 1 };

enum class WeaponAiming : int32_t { Right2Left = 0, Left2Right = 1 };

// A player weapon's id equals its effect's value.
enum class WeaponIntrinsicType : int32_t {
    // Value 0 is a real weapon id as well: the default weapon, which carries no effect.
    None = 0,
    Poison = 1,
    LifeSteal = 2,
    BeFireball = 3,
    CutHalf = 4,
    Bigger = 5,
    GoldSteal = 6,
    Bounce = 7,
    Split = 8,
    CreateShield = 9,
    StunnedWeapon = 10,
    HealingWeapon = 11,
};

enum class StuffType : int32_t { Weapon = 0, Helmet = 1, Shield = 2 };

// These values are also rows 0 to 4 of the enemy configuration. Bosses start at row 5, so a sixth
// kind here would land on the first boss.
enum class CommonEnemyType : int32_t { Archer = 0, Caster = 1, Swordman = 2, Wizard = 3, Bomber = 4 };

enum class EffectType : int32_t { HeadBlood = 0, RegularBlood = 1, Recovery = 2, Flicker = 3, HitSpark = 4, Explosion = 5 };

enum class WallDirection : int32_t { Top = 0, Left = 1, Right = 2, Bottom = 3 };

enum class GameplayAudioType : int32_t {
    EnemyDead = 0,
    PlayerDead = 1,
    PlayerInjury = 2,
    ArrowCreated = 3,
    FireballCreated = 4,
    SpearCreated = 5,
    HitBody = 6,
    HitHead = 7,
    HitFireball = 8,
    WeaponHit = 9,
    WeaponHitShield = 10,
    SwordSwoosh = 11,
    Healing = 12,
    ShieldUp = 13,
    CoinsOut = 14,
};

enum class ActionAudioType : int32_t { Click = 0, LevelUp = 1, ChestOpen = 2, Reward = 3 };

enum class RewardType : int32_t { Gold = 0, UnlockWeapon = 1, CraftWeapon = 2, UnlockHelmet = 3, UnlockShield = 4, Item = 5 };

enum class InformType : int32_t { Information = 0, Warning = 1, Alert = 2 };

// The ten values, 0 to 9, match NUMBER_ACHIEVEMENT.
enum class AchievementType : int32_t {
    DestroyEnemy = 0,
    UpgradeTimes = 1,
    UnlockWeapon = 2,
    UnlockHelmet = 3,
    UnlockShield = 4,
    Headshot = 5,
    UsePowerup = 6,
    DestroyBoss = 7,
    UnlockAny = 8,
    PlayedTimes = 9,
};

enum class LogLevelStatus : int32_t { Start = 0, Win = 1, Lose = 2 };

// Names as they appear in traces and logs.
const char* ToString(WeaponIntrinsicType type);
// A value without a name comes back as "Unknown", never as null.
const char* ToString(CommonEnemyType type);
const char* ToString(GameplayAudioType type);
const char* ToString(ActionAudioType type);
const char* ToString(LogLevelStatus status);

} // namespace Valdrin::Utilities
