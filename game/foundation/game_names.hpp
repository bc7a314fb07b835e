/*
 * Shared text constants for looking up or matching scenes, tags, triggers and pools by name. Being
 * inline, each has one definition however many sources include it.
 */
#pragma once

// Part of GameConst, the game's shared vocabulary: the names of scenes, tags, animation triggers
// and pools, which must match authored content.
namespace Valdrin::Utilities::GameConst {

// The value is what counts, not the constant's own spelling: renaming a constant is a code change
// only, while changing its text must go together with the content that bears that name.
inline constexpr const char* MAIN_MENU_SCENE = "MainMenu";
inline constexpr const char* GAMEPLAY_SCENE = "Gameplay";
inline constexpr const char* BOSS_SCENE = "Boss";
inline constexpr const char* PLAYER_TAG = "Player";
inline constexpr const char* ENEMY_TAG = "Enemy";
inline constexpr const char* WEAPON_TAG = "Weapon";
inline constexpr const char* ENVIRONMENT_TAG = "Environment";
inline constexpr const char* HELMET_TAG = "Helmet";
inline constexpr const char* SHIELD_TAG = "Shield";
inline constexpr const char* WALL_TAG = "Wall";
// BounceWeapon returns on this tag before it looks at anything else, so such a contact neither
// disarms nor stops it.
inline constexpr const char* FLICKER_TAG = "FlickerArea";
inline constexpr const char* PROTECTION_TAG = "Protection";
inline constexpr const char* HEAD_TAG = "Head";
inline constexpr const char* BODY_TAG = "Body";

inline constexpr const char* ATTACK_TRIGGER = "attack";
inline constexpr const char* IDLE_TRIGGER = "idle";
inline constexpr const char* HIT_TRIGGER = "hit";
inline constexpr const char* CONGRAT_TRIGGER = "congrat";
inline constexpr const char* CONTINUE_TRIGGER = "continue";

inline constexpr const char* WEAPON_POOL = "WeaponPool";
inline constexpr const char* EFFECT_POOL = "EffectPool";
inline constexpr const char* INFROM_POOL = "InformPool";

} // namespace Valdrin::Utilities::GameConst
