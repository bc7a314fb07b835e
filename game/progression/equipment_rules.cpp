/*
 * Decides whether the player may unlock, upgrade or wear a piece of equipment, and carries it out.
 * Goods are read and changed through WeaponDataHandler, gold and the worn items through GameData.
 * A purchase first goes through the refusals that cost nothing, then opens an exchange, takes the
 * gold, hands over the goods and reports to the achievements and the trace. Taking the gold is the
 * last step that can refuse, so a refused purchase hands over nothing. The Can functions repeat
 * the same tests without buying, and must be changed together with the purchases.
 */
#include "game/progression/equipment_rules.hpp"

#include "engine/core/trace.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/text_format.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/weapon_common_data.hpp"
#include "game/progression/weapon_data_handler.hpp"

namespace Valdrin::Manager {

using Utilities::AchievementType;
using Utilities::GameSaver;

namespace {

WeaponDataHandler& Records() {
    return WeaponDataHandler::Instance();
}
GameData& Progress() {
    return GameData::Instance();
}

// An unlock counts twice, once for its own kind and once for UnlockAny. Upgrades call
// PlusAchievement directly and so do not count as unlocks.
void Count(AchievementType kind) {
    AchievementHandler::Instance().PlusAchievement(kind, 1);
    AchievementHandler::Instance().PlusAchievement(AchievementType::UnlockAny, 1);
}

void TraceUnlock(const char* kind, int id, const char* by) {
    // Asking On first avoids building the list of values when nobody is tracing.
    if (Engine::Trace::On()) Engine::Trace::Emit("unlock", {{"kind", kind}, {"id", id}, {"by", by}});
}

void TraceEquip(const char* kind, int id) {
    if (Engine::Trace::On()) Engine::Trace::Emit("equip", {{"kind", kind}, {"id", id}});
}

} // namespace

PurchaseResult EquipmentRules::UnlockWeaponByGold(int id) {
    auto* weapon = Records().GetWeaponData(id);
    if (!weapon) return PurchaseResult::NoRecord;
    // Must come before the payment, or a second call would charge for a weapon already owned.
    if (weapon->isUnlock) return PurchaseResult::AlreadyOwned;
    // The gold, the goods and the counts are one exchange.
    GameSaver::Exchange exchange;
    if (!Progress().MinusGold(weapon->goldToUnlock)) return PurchaseResult::NotEnoughGold;
    Records().SetUnlockWeapon(id);
    Count(AchievementType::UnlockWeapon);
    TraceUnlock("weapon", id, "gold");
    return PurchaseResult::Done;
}

PurchaseResult EquipmentRules::UnlockHelmetByGold(int id) {
    auto* helmet = Records().GetHelmetData(id);
    if (!helmet) return PurchaseResult::NoRecord;
    if (helmet->isUnlock) return PurchaseResult::AlreadyOwned;
    // Tested before the gold, so a player short of both is told about the condition.
    if (!helmet->CheckCondition()) return PurchaseResult::ConditionNotMet;
    // The gold, the goods and the counts are one exchange.
    GameSaver::Exchange exchange;
    if (!Progress().MinusGold(helmet->goldToUnlock)) return PurchaseResult::NotEnoughGold;
    Records().UnlockHelmetAt(id);
    Count(AchievementType::UnlockHelmet);
    TraceUnlock("helmet", id, "gold");
    return PurchaseResult::Done;
}

PurchaseResult EquipmentRules::UnlockShieldByGold(int id) {
    auto* shield = Records().GetShieldData(id);
    if (!shield) return PurchaseResult::NoRecord;
    if (shield->isUnlock) return PurchaseResult::AlreadyOwned;
    // The gold, the goods and the counts are one exchange.
    GameSaver::Exchange exchange;
    if (!Progress().MinusGold(shield->goldToUnlock)) return PurchaseResult::NotEnoughGold;
    Records().UnlockShieldAt(id);
    Count(AchievementType::UnlockShield);
    TraceUnlock("shield", id, "gold");
    return PurchaseResult::Done;
}

// Does nothing for an unknown or owned weapon, so a late video cannot count an unlock a second
// time.
void EquipmentRules::WeaponVideoWatched(int id) {
    auto* weapon = Records().GetWeaponData(id);
    if (!weapon || weapon->isUnlock) return;
    GameSaver::Exchange exchange; // the count and the unlock it may bring
    Records().WeaponAdsViewed(id);
    // Reads the same record again, since the call above may have unlocked it. If three videos are
    // needed, the first two end here and the third goes on to be counted.
    if (!weapon->isUnlock) return;
    // An unlock is an unlock whichever way it was paid for.
    Count(AchievementType::UnlockWeapon);
    TraceUnlock("weapon", id, "video");
}

void EquipmentRules::ShieldVideoWatched(int id) {
    auto* shield = Records().GetShieldData(id);
    if (!shield || shield->isUnlock) return;
    GameSaver::Exchange exchange;
    Records().ShieldAdsViewed(id);
    if (!shield->isUnlock) return;
    Count(AchievementType::UnlockShield);
    TraceUnlock("shield", id, "video");
}

PurchaseResult EquipmentRules::UpgradeWeapon(int id) {
    auto* weapon = Records().GetWeaponData(id);
    if (!weapon) return PurchaseResult::NoRecord;
    if (weapon->reachMaxUpgrade) return PurchaseResult::AtMaximum;
    // A copy taken at the level before the upgrade. Going from 2 to 3 costs the price read for
    // level 2, and the copy keeps it after the level has changed.
    const Data::WeaponCommonData level = Utilities::GameHelper::GetCommonData(id, weapon->currentLevel);
    if (weapon->currentCraft < level.craftRequired) return PurchaseResult::NotEnoughCraft;
    // The gold, the goods and the counts are one exchange.
    GameSaver::Exchange exchange;
    if (!Progress().MinusGold(level.goldUpgrade)) return PurchaseResult::NotEnoughGold;
    Records().MinusCraftAt(id, level.craftRequired);
    weapon->IncreaseLevel();
    weapon->Reload();
    AchievementHandler::Instance().PlusAchievement(AchievementType::UpgradeTimes, 1);
    // The level is read after the increase, but the gold and crafts are those just paid: an
    // upgrade from 2 to 3 is traced as level 3 with the price of level 2.
    if (Engine::Trace::On())
        Engine::Trace::Emit("upgrade", {{"id", id},
                                        {"level", weapon->currentLevel},
                                        {"gold", level.goldUpgrade},
                                        {"crafts", level.craftRequired}});
    return PurchaseResult::Done;
}

// Choosing the weapon already in hand returns false. A weapon can be exchanged for another but not
// taken off, unlike a helmet or shield.
bool EquipmentRules::EquipWeapon(int id) {
    auto* weapon = Records().GetWeaponData(id);
    if (!weapon || !weapon->isUnlock || Progress().CurrentWeaponId() == id) return false;
    Progress().SetCurrentWeapon(id);
    TraceEquip("weapon", id);
    return true;
}

bool EquipmentRules::ToggleHelmet(int id) {
    if (!Records().IsHelmetUnlockedAt(id)) return false;
    // -1 stands for wearing none. With helmet 2 on, asking for 2 stores -1 and asking for 3 stores
    // 3. The trace shows the same -1.
    const int next = Progress().CurrentHelmetId() == id ? -1 : id;
    Progress().SetCurrentHelmet(next);
    TraceEquip("helmet", next);
    return true;
}

bool EquipmentRules::ToggleShield(int id) {
    if (!Records().IsShieldUnlockedAt(id)) return false;
    const int next = Progress().CurrentShieldId() == id ? -1 : id;
    Progress().SetCurrentShield(next);
    TraceEquip("shield", next);
    return true;
}

// True if the player can afford the next step for this weapon: the unlock while it is locked,
// which takes gold alone, or the upgrade once it is owned, which takes crafts and gold.
bool EquipmentRules::CanActOnWeapon(int id) {
    auto* weapon = Records().GetWeaponData(id);
    if (!weapon || weapon->reachMaxUpgrade) return false;
    const int gold = Progress().Gold();
    if (!weapon->isUnlock) return gold >= weapon->goldToUnlock;
    const Data::WeaponCommonData level = Utilities::GameHelper::GetCommonData(id, weapon->currentLevel);
    return weapon->currentCraft >= level.craftRequired && gold >= level.goldUpgrade;
}

bool EquipmentRules::CanUnlockHelmet(int id) {
    auto* helmet = Records().GetHelmetData(id);
    if (!helmet || helmet->isUnlock) return false;
    // Same condition and price as UnlockHelmetByGold, where equal gold is enough.
    return helmet->CheckCondition() && Progress().Gold() >= helmet->goldToUnlock;
}

bool EquipmentRules::CanUnlockShield(int id) {
    auto* shield = Records().GetShieldData(id);
    return shield && !shield->isUnlock && Progress().Gold() >= shield->goldToUnlock;
}

// Takes the level from the caller, so the text can also be shown for a level the weapon has not
// reached. An unknown id gives an empty string.
std::string EquipmentRules::WeaponDescription(int id, int level) {
    auto* weapon = Records().GetWeaponData(id);
    if (!weapon) return {};
    // Weapon 0 has its text returned as it stands, with no values filled in.
    if (id == 0) return weapon->instrinsicDescription;
    const Data::WeaponCommonData values = Utilities::GameHelper::GetCommonData(id, level);
    // The second value is passed only when there is one: a chance of 20 with an extendOne of 5
    // passes 20 and 5, with 0 it passes 20 alone.
    if (values.extendOne > 0)
        return Utilities::FormatText(weapon->instrinsicDescription, {values.chance, values.extendOne});
    return Utilities::FormatText(weapon->instrinsicDescription, {values.chance});
}

} // namespace Valdrin::Manager
