#pragma once

#include <initializer_list>
#include <span>

namespace Valdrin::Data {

// The uniform view of one weapon at one upgrade level, whatever its level table looks like.
// Built on demand and owned by the caller.
struct WeaponCommonData {
    int goldUpgrade = 0;
    int craftRequired = 0;
    int damage = 0;
    int chance = 0;
    int extendOne = 0;

    WeaponCommonData() = default;
    // Fills the fields in declared order until the values run out; the rest stay 0 and values
    // beyond the fifth are ignored.
    explicit WeaponCommonData(std::span<const int> values);
    WeaponCommonData(std::initializer_list<int> values);

    friend bool operator==(const WeaponCommonData&, const WeaponCommonData&) = default;
};

// Reads the level table of weapon `type` (its WeaponIntrinsicType value) at `level`. A type
// outside 0-11 or a level outside 0-5 gives all zeros instead of failing.
WeaponCommonData MakeCommonData(int type, int level);
// The crafts weapon `type` still asks for on its way from `fromLevel` to the top level: 0 for a
// weapon whose upgrades take gold alone, so crafts of it are worth nothing.
int CraftsToTop(int type, int fromLevel = 0);

} // namespace Valdrin::Data
