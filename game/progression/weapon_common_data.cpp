/*
 * Turns a weapon's type and upgrade level into one uniform record, whichever level table holds its
 * numbers. MakeCommonData checks the level and picks the table by type; a template then packs the
 * row's columns into a short list, which the span constructor lays over the fields in order.
 * CraftsToTop sums the craft prices of those records over the levels still to climb.
 */
#include "game/progression/weapon_common_data.hpp"

#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/config_tables.hpp"

#include <algorithm>
#include <array>

namespace Valdrin::Data {

namespace {

// Values in the order of the list constructor: goldUpgrade, craft, baseDamage, the effect
// chance when the table has one, then the table's extra value when it has one.
template <class Row> WeaponCommonData FromLevelTable(int level, int Row::*extra = nullptr) {
    const Row& row = Row::Get(level);
    std::array<int, 5> values{row.goldUpgrade, row.craft, row.baseDamage};
    size_t count = 3;
    // Tables without a chance column drop this at compile time. The values are packed without
    // gaps, so a row with both a chance and an extra fills all five fields.
    if constexpr (requires { row.chanceToCreateIntrinsic; }) values[count++] = row.chanceToCreateIntrinsic;
    if (extra) values[count++] = row.*extra;
    return WeaponCommonData(std::span<const int>(values.data(), count));
}

} // namespace

WeaponCommonData::WeaponCommonData(std::span<const int> values) {
    // The order here gives bare numbers their meaning: {100, 2, 15} sets gold 100, crafts 2 and
    // damage 15, and leaves chance and extendOne at 0.
    int* const fields[] = {&goldUpgrade, &craftRequired, &damage, &chance, &extendOne};
    const size_t count = std::min(values.size(), std::size(fields));
    for (size_t i = 0; i < count; ++i)
        *fields[i] = values[i];
}

WeaponCommonData::WeaponCommonData(std::initializer_list<int> values)
    : WeaponCommonData(std::span<const int>(values.begin(), values.size())) {}

WeaponCommonData MakeCommonData(int type, int level) {
    // Tested before the switch, so the tables are only asked for levels from 0 to the top.
    if (level < 0 || level > Utilities::GameConst::MAX_UPGRADE_WEAPON_LEVEL) return {};
    // Type numbers do not follow the asset's table order: the asset stores CutHalf before
    // BecomeFireball, but here they are 4 and 3. A case cannot be worked out from a table's
    // position.
    switch (type) {
    case 0:
        return FromLevelTable<DefaultWeaponSheet>(level);
    case 1:
        return FromLevelTable<PoisonWeaponSheet>(level);
    case 2:
        return FromLevelTable<LifeStealWeaponSheet>(level);
    case 3:
        return FromLevelTable<BecomeFireballWeaponSheet>(level);
    case 4:
        return FromLevelTable<CutHalfWeaponSheet>(level);
    case 5:
        return FromLevelTable<BecomeBiggerWeaponSheet>(level);
    case 6:
        return FromLevelTable<GoldStealWeaponSheet>(level, &GoldStealWeaponSheet::numberGoldSteal);
    case 7:
        return FromLevelTable<BounceWeaponSheet>(level);
    case 8:
        return FromLevelTable<SplitWeaponSheet>(level, &SplitWeaponSheet::numberSplit);
    case 9:
        return FromLevelTable<CreateShieldSheet>(level);
    case 10:
        return FromLevelTable<StunnedWeaponWeaponSheet>(level);
    case 11:
        return FromLevelTable<HealingWeaponSheet>(level, &HealingWeaponSheet::percent);
    default:
        return {};
    }
}

// With a top level of 5, starting from 3 adds the rows of levels 3 and 4. A start at or above the
// top gives 0, a negative one counts from level 0, and an unknown type adds only zeros.
int CraftsToTop(int type, int fromLevel) {
    int crafts = 0;
    // The row of a level prices the upgrade out of it, so the top level's row asks for nothing.
    for (int level = std::max(fromLevel, 0); level < Utilities::GameConst::MAX_UPGRADE_WEAPON_LEVEL; ++level)
        crafts += MakeCommonData(type, level).craftRequired;
    return crafts;
}

} // namespace Valdrin::Data

namespace Valdrin::Utilities {

Data::WeaponCommonData GameHelper::GetCommonData(int type, int level) { return Data::MakeCommonData(type, level); }

} // namespace Valdrin::Utilities
