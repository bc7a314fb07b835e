#pragma once

// Part of GameConst, the game's shared vocabulary: how many of each thing there are, and the bounds
// a stored value is played and shown within.
namespace Valdrin::Utilities::GameConst {

inline constexpr int NUMBER_PLAYER_WEAPON = 12;
inline constexpr int NUMBER_HELMET = 12;
inline constexpr int NUMBER_SHIELD = 8;
inline constexpr int MAX_UPGRADE_WEAPON_LEVEL = 5;
inline constexpr int MAX_REWARD_COUNT = 4;
inline constexpr int NUMBER_ACHIEVEMENT = 10;
inline constexpr int NUMBER_OF_TIME_REVIVE = 1;
inline constexpr int NUMBER_LEVEL_MYSTERY = 5;
// The largest stored values the game plays and shows: a save that holds more (or less than
// zero) is read back within these bounds.
inline constexpr int MAX_LEVEL = 9999;
inline constexpr int MAX_GOLD = 999999999;
// What a stored count (crafts of a weapon, power-ups, adverts watched, claims of an
// achievement) is read within: far beyond play, far from overflowing.
inline constexpr int MAX_STORED_COUNT = 999999999;

} // namespace Valdrin::Utilities::GameConst
