/*
 * Turns enum values into the fixed names that traces and logs show. Each ToString overload keeps a
 * table ordered by the enum's numeric values and leaves the lookup to Pick, so a table and its
 * enum must change together.
 */
#include "game/foundation/enums.hpp"

#include <cstddef>

namespace Valdrin::Utilities {

namespace {
// N is deduced from the table, so the bound follows its length. With the five enemy names, 4 gives
// Bomber, while 5 and -1 give Unknown instead of reading outside the array.
template <std::size_t N>
const char* Pick(const char* const (&names)[N], int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : "Unknown";
}
} // namespace

const char* ToString(WeaponIntrinsicType type) {
    static const char* const names[] = {"None",  "Poison", "LifeSteal",    "BeFireball",    "CutHalf",      "Bigger",
                                        "GoldSteal", "Bounce", "Split", "CreateShield", "StunnedWeapon", "HealingWeapon"};
    return Pick(names, static_cast<int32_t>(type));
}

const char* ToString(CommonEnemyType type) {
    static const char* const names[] = {"Archer", "Caster", "Swordman", "Wizard", "Bomber"};
    return Pick(names, static_cast<int32_t>(type));
}

const char* ToString(GameplayAudioType type) {
    // Position is the value: Healing must stay at 12 and ShieldUp at 13.
    static const char* const names[] = {"EnemyDead",    "PlayerDead",      "PlayerInjury", "ArrowCreated",
                                        "FireballCreated", "SpearCreated", "HitBody",      "HitHead",
                                        "HitFireball",  "WeaponHit",       "WeaponHitShield", "SwordSwoosh",
                                        "Healing",      "ShieldUp",        "CoinsOut"};
    return Pick(names, static_cast<int32_t>(type));
}

const char* ToString(ActionAudioType type) {
    static const char* const names[] = {"Click", "LevelUp", "ChestOpen", "Reward"};
    return Pick(names, static_cast<int32_t>(type));
}

const char* ToString(LogLevelStatus status) {
    static const char* const names[] = {"Start", "Win", "Lose"};
    return Pick(names, static_cast<int32_t>(status));
}

} // namespace Valdrin::Utilities
