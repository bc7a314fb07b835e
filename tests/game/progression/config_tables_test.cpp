#include "game/foundation/content_ids.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/deserializer.hpp"
#include "game/progression/serializable_set.hpp"

#include "tests/support/config_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Valdrin::Data::Deserializer;
using Valdrin::Data::ForEachTable;
using Valdrin::Data::SerializableSet;
using Valdrin::Testing::EnsureShippedConfigLoaded;
using Valdrin::Testing::ShippedConfig;

template <class Row> bool SameRow(const Row& a, const Row& b) {
    for (const auto& field : Row::Fields())
        if (!std::visit([&](auto member) { return a.*member == b.*member; }, field.Target)) return false;
    return true;
}

TEST(ConfigTablesTest, ShippedAssetFillsEveryMapWithItsRows) {
    EnsureShippedConfigLoaded();
    ASSERT_TRUE(Deserializer::IsLoaded());

    ForEachTable(ShippedConfig(), [](std::string_view name, const auto& rows) {
        const auto& dictionary = std::decay_t<decltype(rows[0])>::GetDictionary();
        EXPECT_FALSE(rows.empty()) << name;
        EXPECT_EQ(dictionary.size(), rows.size()) << name;
        for (const auto& row : rows) {
            const auto it = dictionary.find(row.id);
            if (it == dictionary.end()) {
                ADD_FAILURE() << name << ": no row " << row.id;
                continue;
            }
            EXPECT_TRUE(SameRow(it->second, row)) << name << " row " << row.id;
        }
        return true;
    });
}

TEST(ConfigTablesTest, GetReturnsTheStoredRowAndThrowsForAMissingId) {
    EnsureShippedConfigLoaded();

    // Get hands out the row inside the map, so callers may keep references.
    EXPECT_EQ(&HelmetInfoSheet::Get(11), &HelmetInfoSheet::GetDictionary().at(11));
    EXPECT_THROW(HelmetInfoSheet::Get(12), std::out_of_range);
    EXPECT_THROW(DefaultWeaponSheet::Get(-1), std::out_of_range);
    try {
        PowerUpSheet::Get(99);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "PowerUpSheet: no row with id 99");
    }
}

// The data asset stores tables and fields in declared order, so a reader of the file sees them
// the way the game declares them.
TEST(ConfigTablesTest, ShippedAssetKeepsDeclaredOrder) {
    const auto asset = nlohmann::ordered_json::parse(Valdrin::Testing::ShippedConfigText());
    std::vector<std::string> tables;
    SerializableSet empty;
    ForEachTable(empty, [&](std::string_view name, auto& rows) {
        tables.emplace_back(name);
        using Row = typename std::decay_t<decltype(rows)>::value_type;
        const auto& stored = asset.at(std::string(name));
        for (size_t i = 0; i < stored.size(); ++i) {
            std::vector<std::string> keys;
            for (const auto& item : stored[i].items())
                keys.push_back(item.key());
            std::vector<std::string> declared;
            for (const auto& field : Row::Fields())
                declared.emplace_back(field.Name);
            EXPECT_EQ(keys, declared) << name << " row " << i;
        }
        return true;
    });
    std::vector<std::string> stored;
    for (const auto& item : asset.items())
        stored.push_back(item.key());
    EXPECT_EQ(stored, tables);
}

// Balancing promises that other parts of the game were tuned against.
TEST(ConfigTablesTest, ShippedBalanceKeepsItsPromises) {
    EnsureShippedConfigLoaded();
    using namespace Valdrin::Content;

    // On the first level an archer has maxHp - 5 hit points and falls to one head hit (x2) of the
    // plain spear at level 0.
    EXPECT_LE(EnemyConfigSheet::Get(ENEMY_CONFIG_ARCHER).maxHp - 5,
              2 * DefaultWeaponSheet::Get(0).baseDamage);
    EXPECT_TRUE(PlayerWeaponInfoSheet::Get(0).isUnlock);
    for (int boss = 0; boss < NUMBER_BOSS; ++boss)
        EXPECT_FALSE(EnemyConfigSheet::Get(BOSS_CONFIG_FIRST + boss).enemyName.empty());

    // Descriptions are formats: {0} is the chance, {1} the extra value of the three weapons
    // that have one. A {1} elsewhere would stay visible to the player.
    for (int weapon = 1; weapon < 12; ++weapon) {
        const std::string& text = PlayerWeaponInfoSheet::Get(weapon).description;
        const bool hasExtra = weapon == 6 || weapon == 8 || weapon == 11;
        EXPECT_NE(text.find("{0}"), std::string::npos) << weapon;
        EXPECT_EQ(text.find("{1}") != std::string::npos, hasExtra) << weapon;
    }
    // The information screen shows one condition per helmet.
    for (int helmet = 0; helmet < 12; ++helmet) {
        const HelmetInfoSheet& row = HelmetInfoSheet::Get(helmet);
        EXPECT_NE(row.numberEnemyKilledToOpen > 0, row.numberEnemyHeadshotToOpen > 0) << helmet;
    }
}

// Deserialize never clears its maps, so the half-filled outcome is checked in a child process and
// this process keeps its tables intact.
TEST(ConfigTablesDeathTest, DuplicateIdStopsAtThatRowAndKeepsTheRowsBefore) {
    EXPECT_EXIT(
        {
            EnsureShippedConfigLoaded();
            const int shippedSpearDamage = EnemyWeaponConfigSheet::Get(3).damage;
            SerializableSet set;
            set.ChestConfigs.resize(1);
            set.ChestConfigs[0].id = 900;
            set.EnemyWeaponConfigs.resize(3);
            set.EnemyWeaponConfigs[0].id = 901;
            set.EnemyWeaponConfigs[1].id = 3;
            set.EnemyWeaponConfigs[1].damage = shippedSpearDamage + 1;
            set.EnemyWeaponConfigs[2].id = 902;
            set.DefaultWeapons.resize(1);
            set.DefaultWeapons[0].id = 903;
            try {
                Deserializer::Deserialize(set);
                std::fputs("no exception\n", stderr);
                std::_Exit(1);
            } catch (const std::invalid_argument& e) {
                if (std::string(e.what()) != "EnemyWeaponConfigs, row 1: duplicate id 3") {
                    std::fprintf(stderr, "message: %s\n", e.what());
                    std::_Exit(2);
                }
            }
            const bool kept = ChestConfigSheet::GetDictionary().contains(900) &&
                              EnemyWeaponConfigSheet::GetDictionary().contains(901);
            const bool notReplaced = EnemyWeaponConfigSheet::Get(3).damage == shippedSpearDamage;
            const bool stopped = !EnemyWeaponConfigSheet::GetDictionary().contains(902) &&
                                 !DefaultWeaponSheet::GetDictionary().contains(903);
            std::_Exit(kept && notReplaced && stopped ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
