#pragma once

#include "game/foundation/enums.hpp"

#include <string>

namespace Valdrin::Manager {

// What an attempt to buy or upgrade came to.
enum class PurchaseResult {
    Done,
    NotEnoughGold,
    NotEnoughCraft,  // upgrades only
    ConditionNotMet, // helmets only: kills or headshots still short
    AlreadyOwned,    // unlocks only
    AtMaximum,       // upgrades only
    NoRecord,        // an id out of range
};

// The rules by which gold, crafts and rewarded videos buy equipment. Payment always comes first:
// the gold (and crafts) are taken and saved before the item or level is given, so a crash in
// between can cost the player a price but never gives an item away.
//
// Every success is traced: `unlock` {kind, id, by} and `upgrade` {id, level, gold, crafts};
// equipping traces `equip` {kind, id} (id -1 for taking a helmet or shield off).
struct EquipmentRules {
    static PurchaseResult UnlockWeaponByGold(int id);
    static PurchaseResult UnlockHelmetByGold(int id);
    static PurchaseResult UnlockShieldByGold(int id);
    // A completed rewarded video towards the item.
    static void WeaponVideoWatched(int id);
    static void ShieldVideoWatched(int id);
    // From the weapon's current level to the next.
    static PurchaseResult UpgradeWeapon(int id);

    // Only unlocked items can be equipped; answers whether the choice changed.
    static bool EquipWeapon(int id);
    // Put on, or take off when it is the one worn.
    static bool ToggleHelmet(int id);
    static bool ToggleShield(int id);

    // Whether the player can act on the item now: buy it, or (weapons) upgrade it. What the dots show.
    static bool CanActOnWeapon(int id);
    static bool CanUnlockHelmet(int id);
    static bool CanUnlockShield(int id);

    // The weapon's effect text at a level: the chance in place of {0} and, when the level has
    // one, its extra value in place of {1}; the plain spear's text as written.
    static std::string WeaponDescription(int id, int level);
};

} // namespace Valdrin::Manager
