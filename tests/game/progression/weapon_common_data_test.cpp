/*
 * Checks how a weapon's common data is built from a plain list of numbers and how it is looked up
 * by weapon id and level. The list tests come first, because the later comparisons rely on the
 * same constructor and on an empty value being all zeros. The lookup test then rebuilds each
 * expected value straight from the level sheets and compares it with what MakeCommonData returns.
 * The last test takes ids and levels just outside the range.
 */
#include "game/progression/weapon_common_data.hpp"

#include "game/progression/config_tables.hpp"

#include "tests/support/config_fixture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace Valdrin::Data {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WeaponCommonData. A failed comparison then shows named fields.
void PrintTo(const WeaponCommonData& d, std::ostream* out) {
    *out << "{gold " << d.goldUpgrade << ", craft " << d.craftRequired << ", damage " << d.damage
         << ", chance " << d.chance << ", extendOne " << d.extendOne << "}";
}

} // namespace Valdrin::Data

namespace {

using Valdrin::Data::MakeCommonData;
using Valdrin::Data::WeaponCommonData;
using Valdrin::Testing::EnsureShippedConfigLoaded;

TEST(WeaponCommonDataTest, ListFillsFieldsInOrderUntilItEnds) {
    // Two values reach goldUpgrade and craftRequired; the three fields after them stay 0.
    const WeaponCommonData two{7, 3};
    EXPECT_EQ(two.goldUpgrade, 7);
    EXPECT_EQ(two.craftRequired, 3);
    EXPECT_EQ(two.damage, 0);
    EXPECT_EQ(two.chance, 0);
    EXPECT_EQ(two.extendOne, 0);

    const WeaponCommonData five{1, 2, 3, 4, 5};
    EXPECT_EQ(five.chance, 4);
    EXPECT_EQ(five.extendOne, 5);

    // The sixth value is dropped without an error: {1, 2, 3, 4, 5, 6} equals {1, 2, 3, 4, 5}. An
    // empty list gives the same as no list.
    const std::vector<int> six{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(WeaponCommonData(six), five);
    EXPECT_EQ(WeaponCommonData{}, WeaponCommonData(std::vector<int>{}));
}

// Gold, craft and damage come from columns that the sheets name alike. The caller passes chance
// and extra, because those differ from sheet to sheet; with extra left at 0, a further column that
// slipped into extendOne shows up as a mismatch.
template <class Row> WeaponCommonData Expected(int level, int chance, int extra = 0) {
    const Row& row = Row::Get(level);
    return WeaponCommonData{row.goldUpgrade, row.craft, row.baseDamage, chance, extra};
}

// The weapon id picks the table by its intrinsic effect, which is not the order the tables are
// stored in (fireball is weapon 3 but stored after cut-half), and only weapons 6, 8 and 11 pass
// an extra value: the poison and growing tables have further columns that must not leak into it.
TEST(WeaponCommonDataTest, EachWeaponReadsItsOwnLevelTable) {
    // Both sides read the loaded sheets, so new balance numbers don't break this test; it checks
    // only which sheet and which columns an id uses.
    EnsureShippedConfigLoaded();
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE(level);
        // Weapon 0 is the one whose chance is expected to be a plain 0 and not a value from its
        // sheet.
        EXPECT_EQ(MakeCommonData(0, level), Expected<DefaultWeaponSheet>(level, 0));
        EXPECT_EQ(MakeCommonData(1, level),
                  Expected<PoisonWeaponSheet>(level, PoisonWeaponSheet::Get(level).chanceToCreateIntrinsic));
        EXPECT_EQ(
            MakeCommonData(2, level),
            Expected<LifeStealWeaponSheet>(level, LifeStealWeaponSheet::Get(level).chanceToCreateIntrinsic));
        EXPECT_EQ(MakeCommonData(3, level),
                  Expected<BecomeFireballWeaponSheet>(
                      level, BecomeFireballWeaponSheet::Get(level).chanceToCreateIntrinsic));
        EXPECT_EQ(
            MakeCommonData(4, level),
            Expected<CutHalfWeaponSheet>(level, CutHalfWeaponSheet::Get(level).chanceToCreateIntrinsic));
        EXPECT_EQ(MakeCommonData(5, level),
                  Expected<BecomeBiggerWeaponSheet>(
                      level, BecomeBiggerWeaponSheet::Get(level).chanceToCreateIntrinsic));
        const GoldStealWeaponSheet& gold = GoldStealWeaponSheet::Get(level);
        // The extra value lands in extendOne, here the amount of gold stolen; weapons 8 and 11 do
        // the same with numberSplit and percent.
        EXPECT_EQ(MakeCommonData(6, level),
                  Expected<GoldStealWeaponSheet>(level, gold.chanceToCreateIntrinsic, gold.numberGoldSteal));
        EXPECT_EQ(MakeCommonData(7, level),
                  Expected<BounceWeaponSheet>(level, BounceWeaponSheet::Get(level).chanceToCreateIntrinsic));
        const SplitWeaponSheet& split = SplitWeaponSheet::Get(level);
        EXPECT_EQ(MakeCommonData(8, level),
                  Expected<SplitWeaponSheet>(level, split.chanceToCreateIntrinsic, split.numberSplit));
        EXPECT_EQ(MakeCommonData(9, level),
                  Expected<CreateShieldSheet>(level, CreateShieldSheet::Get(level).chanceToCreateIntrinsic));
        EXPECT_EQ(MakeCommonData(10, level),
                  Expected<StunnedWeaponWeaponSheet>(
                      level, StunnedWeaponWeaponSheet::Get(level).chanceToCreateIntrinsic));
        const HealingWeaponSheet& heal = HealingWeaponSheet::Get(level);
        EXPECT_EQ(MakeCommonData(11, level),
                  Expected<HealingWeaponSheet>(level, heal.chanceToCreateIntrinsic, heal.percent));
    }
}

TEST(WeaponCommonDataTest, OutOfRangeTypeOrLevelGivesZeros) {
    EnsureShippedConfigLoaded();
    // Valid ids run from 0 to 11 and levels from 0 to 5, so 12, 6 and -1 each lie one step
    // outside. Levels are tried on ids 0, 6 and 11 because each id reads a sheet of its own, and
    // {100, 100} is wrong in both.
    const struct {
        int Type;
        int Level;
    } cases[] = {{12, 0}, {-1, 0}, {0, 6}, {6, -1}, {11, 6}, {100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(MakeCommonData(c.Type, c.Level), WeaponCommonData{}) << c.Type << ", " << c.Level;
}

} // namespace
