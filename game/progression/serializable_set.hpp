#pragma once

#include "game/progression/config_tables.hpp"

#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Valdrin::Data {

// The data asset: one array of rows per configuration table, in the order the asset stores them.
struct SerializableSet {
    std::vector<AchievementSheet> Achievements;
    std::vector<PowerUpSheet> PowerUps;
    std::vector<PlayerWeaponInfoSheet> PlayerWeaponInfos;
    std::vector<ChestConfigSheet> ChestConfigs;
    std::vector<HelmetInfoSheet> HelmetInfos;
    std::vector<ShieldInfoSheet> ShieldInfos;
    std::vector<EnemyConfigSheet> EnemyConfigs;
    std::vector<EnemyWeaponConfigSheet> EnemyWeaponConfigs;
    std::vector<DefaultWeaponSheet> DefaultWeapons;
    std::vector<PoisonWeaponSheet> PoisonWeapons;
    std::vector<LifeStealWeaponSheet> LifeStealWeapons;
    std::vector<CutHalfWeaponSheet> CutHalfWeapons;
    std::vector<BecomeFireballWeaponSheet> BecomeFireballWeapons;
    std::vector<GoldStealWeaponSheet> GoldStealWeapons;
    std::vector<BecomeBiggerWeaponSheet> BecomeBiggerWeapons;
    std::vector<BounceWeaponSheet> BounceWeapons;
    std::vector<SplitWeaponSheet> SplitWeapons;
    std::vector<CreateShieldSheet> CreateShields;
    std::vector<StunnedWeaponWeaponSheet> StunnedWeaponWeapons;
    std::vector<HealingWeaponSheet> HealingWeapons;
};

template <class Row> struct TableSlot {
    std::string_view Name;
    std::vector<Row> SerializableSet::*Rows;
};

// Name and array of every table, in stored order. Walking the tables through this list keeps the
// loader, the deserializer and the tests in the same order as the asset.
inline constexpr auto TABLE_SLOTS = std::make_tuple(
    TableSlot<AchievementSheet>{"Achievements", &SerializableSet::Achievements},
    TableSlot<PowerUpSheet>{"PowerUps", &SerializableSet::PowerUps},
    TableSlot<PlayerWeaponInfoSheet>{"PlayerWeaponInfos", &SerializableSet::PlayerWeaponInfos},
    TableSlot<ChestConfigSheet>{"ChestConfigs", &SerializableSet::ChestConfigs},
    TableSlot<HelmetInfoSheet>{"HelmetInfos", &SerializableSet::HelmetInfos},
    TableSlot<ShieldInfoSheet>{"ShieldInfos", &SerializableSet::ShieldInfos},
    TableSlot<EnemyConfigSheet>{"EnemyConfigs", &SerializableSet::EnemyConfigs},
    TableSlot<EnemyWeaponConfigSheet>{"EnemyWeaponConfigs", &SerializableSet::EnemyWeaponConfigs},
    TableSlot<DefaultWeaponSheet>{"DefaultWeapons", &SerializableSet::DefaultWeapons},
    TableSlot<PoisonWeaponSheet>{"PoisonWeapons", &SerializableSet::PoisonWeapons},
    TableSlot<LifeStealWeaponSheet>{"LifeStealWeapons", &SerializableSet::LifeStealWeapons},
    TableSlot<CutHalfWeaponSheet>{"CutHalfWeapons", &SerializableSet::CutHalfWeapons},
    TableSlot<BecomeFireballWeaponSheet>{"BecomeFireballWeapons", &SerializableSet::BecomeFireballWeapons},
    TableSlot<GoldStealWeaponSheet>{"GoldStealWeapons", &SerializableSet::GoldStealWeapons},
    TableSlot<BecomeBiggerWeaponSheet>{"BecomeBiggerWeapons", &SerializableSet::BecomeBiggerWeapons},
    TableSlot<BounceWeaponSheet>{"BounceWeapons", &SerializableSet::BounceWeapons},
    TableSlot<SplitWeaponSheet>{"SplitWeapons", &SerializableSet::SplitWeapons},
    TableSlot<CreateShieldSheet>{"CreateShields", &SerializableSet::CreateShields},
    TableSlot<StunnedWeaponWeaponSheet>{"StunnedWeaponWeapons", &SerializableSet::StunnedWeaponWeapons},
    TableSlot<HealingWeaponSheet>{"HealingWeapons", &SerializableSet::HealingWeapons});

// Calls fn(name, rows) for every table in stored order while fn returns true; returns false as
// soon as one call does.
template <class Set, class Fn>
requires std::is_same_v<std::remove_const_t<Set>, SerializableSet>
bool ForEachTable(Set& set, Fn&& fn) {
    return std::apply([&](const auto&... slot) { return (fn(slot.Name, set.*(slot.Rows)) && ...); },
                      TABLE_SLOTS);
}

} // namespace Valdrin::Data
