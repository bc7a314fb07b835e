#pragma once

// Part of GameConst, the game's shared vocabulary: the balancing constants of the combat and the
// level director.
namespace Valdrin::Utilities::GameConst {

inline constexpr int GOLD_HEADSHOT = 8;

inline constexpr float RATE_INIT_HIT_RATE_BY_LEVEL = 0.4f;
inline constexpr float MAXIMUM_HIT_RATE_INIT = 30;
inline constexpr float MAXIMUM_THRESHOLD_HIT_RATE = 60;
inline constexpr float RATE_TOTAL_ENEMY_BY_LEVEL = 0.8f;
inline constexpr int ENEMY_COUNT_THRESHOLD_TO_SPAWN = 4;
inline constexpr int MAXIMUM_ENEMY_PER_ROW = 6;
inline constexpr int MAXIMUM_ENEMY_PER_COLUMN = 3;
inline constexpr float MINIMUM_DELAY_ENEMY_EACH = 0.5f;
inline constexpr float MAXIMUM_DELAY_ENEMY_EACH = 2.5f;
inline constexpr int ENEMY_MAX_HP_THRESHOLD = 350;
inline constexpr int BOSS_MAX_HP_THRESHOLD = 1500;

inline constexpr float TIME_AUTO_POOL = 6;
inline constexpr float EXTEND_WEAPON_FORCE = 120;
inline constexpr float EXTEND_HIT_FORCE = 0.01f;
inline constexpr float EXTEND_HEAD_DAMAGE_RATE = 2.0f;
inline constexpr float EXTEND_BODY_DAMAGE_RATE = 1.5f;
inline constexpr float HALF_BODY = 3.0f;
inline constexpr float ANGLE_THRESHOLD = 60;
inline constexpr float MINIMUM_DISTANCE_TO_SHOOT = 0.35f;
inline constexpr float MAXIMUM_LINE_THRESHOLD = 4.0f;
inline constexpr float MULTY_FORCE = 200;
inline constexpr float SHORT_PI = 3.1415927f;
// The smallest positive float: the subnormal with bit pattern 1, not FLT_MIN.
inline constexpr float SMALLEST_FLOAT_BIGGER_THAN_ZERO = 1.401298e-45f;
inline constexpr int DAMAGE_TO_DEATH = 1000000;

} // namespace Valdrin::Utilities::GameConst
