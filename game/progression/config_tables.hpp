/*
 * Holds the game's configuration rows in memory and describes their columns. Each row type derives
 * from ConfigTable of itself, which gives it a map of its own, and lists its columns in Fields as
 * pairs of asset name and member pointer. The loader walks that list to fill and check rows, and
 * the deserializer then puts them in the maps. Until that has happened the maps are empty and Get
 * throws for every id. The weapon level tables take their four common columns from
 * WeaponLevelSheet and add their own after them.
 */
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Valdrin::Data {

// One column of a configuration table: its name in the data asset and the row member it fills.
// A row class lists its columns in declared order through `static constexpr auto Fields()`; that
// one list drives parsing and validation of the data asset.
template <class Row> struct TableField {
    using Member = std::variant<int Row::*, float Row::*, bool Row::*, std::string Row::*>;

    // Must match the key in the asset exactly. It is only a view, so it has to refer to text that
    // lives as long as the program, as the literals in the row types do.
    std::string_view Name;
    // The kind of pointer held here also chooses the type check in the loader: an int member
    // accepts only integers, a float member any number in range.
    Member Target;
};

// Marked as not returning because Get reads through its iterator right after the call, which would
// be invalid for a missing id.
[[noreturn]] void ThrowMissingRow(std::string_view className, int id);

// Base of every row class: the id-keyed map shared by all rows of the table. The map is created
// empty on first use and never replaced or cleared, so references to rows stay valid for the
// whole process.
template <class Row> class ConfigTable {
public:
    using Field = TableField<Row>;

    // Throws std::out_of_range for an id without a row; start-up validation of the data asset
    // guarantees every id the game asks for.
    static const Row& Get(int id) {
        // Bound by reference on purpose. A copy of the map would die at the end of the call and
        // leave the returned row dangling.
        const auto& rows = GetDictionary();
        // find is used because operator[] would add an empty row for an unknown id and hide the
        // mistake.
        const auto it = rows.find(id);
        if (it == rows.end()) ThrowMissingRow(Row::CLASS_NAME, id);
        return it->second;
    }

    // Gives the map itself, open to change, since this is also the way rows get in. Each row type
    // has its own, created on the first call. A std::map does not move its elements when others
    // are added, and it is walked in ascending id order.
    static std::map<int, Row>& GetDictionary() {
        static std::map<int, Row> dictionary;
        return dictionary;
    }
};

// The four leading columns shared by the twelve weapon level tables. Row L holds the price of
// the upgrade from level L to L + 1 and the weapon's values while it is at level L.
template <class Row> struct WeaponLevelSheet : ConfigTable<Row> {
    // The weapon level the row stands for. The loader insists on a row for each level from 0 up to
    // and including MAX_UPGRADE_WEAPON_LEVEL.
    int id = 0;
    int craft = 0;
    int goldUpgrade = 0;
    int baseDamage = 0;

protected:
    // Builds a column list of the four common columns followed by the ones passed in. The base
    // depends on Row, so the inherited name Field is not visible here and the type is spelled out;
    // the row types themselves can write Field.
    template <class... Extra> static constexpr auto WithLevelFields(Extra... extra) {
        using F = TableField<Row>;
        // The length follows from the arguments: two extra columns give an array of six, none
        // gives four. The id stays first because the loader refuses to compile otherwise.
        return std::array<F, 4 + sizeof...(Extra)>{{
            {"id", static_cast<int Row::*>(&WeaponLevelSheet::id)},
            {"craft", static_cast<int Row::*>(&WeaponLevelSheet::craft)},
            {"goldUpgrade", static_cast<int Row::*>(&WeaponLevelSheet::goldUpgrade)},
            {"baseDamage", static_cast<int Row::*>(&WeaponLevelSheet::baseDamage)},
            extra...,
        }};
    }
};

} // namespace Valdrin::Data

// The row classes live outside any namespace, as the rest of the game names them.

struct AchievementSheet : Valdrin::Data::ConfigTable<AchievementSheet> {
    // Used by Get in its exception text. The loader's messages use the table name from the asset
    // instead.
    static constexpr std::string_view CLASS_NAME = "AchievementSheet";
    int id = 0;
    std::string nameOfAchievement;
    int startNumberOfMissionToAchieve = 0;
    // This or maxOfNumberMission must be above 0 for the row to load: 5 and 0 pass, 0 and 0 do
    // not.
    int amountOfNextAchievement = 0;
    int maxOfNumberMission = 0;
    int goldReward = 0;
    int amountOfNextReward = 0;

    // A new column needs a member and an entry here. A member without an entry is not read from
    // the asset and keeps its default, while an entry makes the column compulsory in every row.
    static constexpr auto Fields() {
        using S = AchievementSheet;
        // to_array takes the length from the list, so there is no count to keep up to date.
        return std::to_array<Field>({
            {"id", &S::id},
            {"nameOfAchievement", &S::nameOfAchievement},
            {"startNumberOfMissionToAchieve", &S::startNumberOfMissionToAchieve},
            {"amountOfNextAchievement", &S::amountOfNextAchievement},
            {"maxOfNumberMission", &S::maxOfNumberMission},
            {"goldReward", &S::goldReward},
            {"amountOfNextReward", &S::amountOfNextReward},
        });
    }
};

// The ids must run from 0 without gaps and there must be at least one row, so the number of rows
// also gives the highest id plus one.
struct PowerUpSheet : Valdrin::Data::ConfigTable<PowerUpSheet> {
    static constexpr std::string_view CLASS_NAME = "PowerUpSheet";
    int id = 0;
    std::string itemName;
    int firstFree = 0;
    bool haveCoolDown = false;
    // Compulsory in the asset even when haveCoolDown is false. The loader does not compare the two
    // and accepts 0 to 3600.
    float timeCoolDown = 0.0f;
    int goldToBuy = 0;

    static constexpr auto Fields() {
        using S = PowerUpSheet;
        return std::to_array<Field>({
            {"id", &S::id},
            {"itemName", &S::itemName},
            {"firstFree", &S::firstFree},
            {"haveCoolDown", &S::haveCoolDown},
            {"timeCoolDown", &S::timeCoolDown},
            {"goldToBuy", &S::goldToBuy},
        });
    }
};

// Needs a row for each id from 0 to NUMBER_PLAYER_WEAPON - 1.
struct PlayerWeaponInfoSheet : Valdrin::Data::ConfigTable<PlayerWeaponInfoSheet> {
    static constexpr std::string_view CLASS_NAME = "PlayerWeaponInfoSheet";
    int id = 0;
    std::string name;
    bool isUnlock = false;
    // A price above MAX_GOLD is refused at load.
    int goldToUnlock = 0;
    int numberOfAdsToUnlock = 0;
    bool haveIntrinsic = false;
    std::string description;

    static constexpr auto Fields() {
        using S = PlayerWeaponInfoSheet;
        return std::to_array<Field>({
            {"id", &S::id},
            {"name", &S::name},
            {"isUnlock", &S::isUnlock},
            {"goldToUnlock", &S::goldToUnlock},
            {"numberOfAdsToUnlock", &S::numberOfAdsToUnlock},
            {"haveIntrinsic", &S::haveIntrinsic},
            {"description", &S::description},
        });
    }
};

// The one table here with no required ids. It may even be empty, so code that uses it should walk
// the map and not ask Get for a fixed id.
struct ChestConfigSheet : Valdrin::Data::ConfigTable<ChestConfigSheet> {
    static constexpr std::string_view CLASS_NAME = "ChestConfigSheet";
    int id = 0;
    // Refers to a player weapon, not to this row. Only id has to be unique, so several rows may
    // name the same weapon.
    int weaponID = 0;
    std::string name;
    // From 0 to 100, checked for each row alone; the loader sets no rule for the sum over the
    // rows.
    int percentage = 0;
    // May equal max but not exceed it, which the loader checks once both columns are read.
    int min = 0;
    int max = 0;

    static constexpr auto Fields() {
        using S = ChestConfigSheet;
        return std::to_array<Field>({
            {"id", &S::id},
            {"weaponID", &S::weaponID},
            {"name", &S::name},
            {"percentage", &S::percentage},
            {"min", &S::min},
            {"max", &S::max},
        });
    }
};

struct HelmetInfoSheet : Valdrin::Data::ConfigTable<HelmetInfoSheet> {
    static constexpr std::string_view CLASS_NAME = "HelmetInfoSheet";
    int id = 0;
    std::string name;
    // At least 1 in the asset. The default 0 is only the value before the row is read and would
    // itself be refused.
    int hitCount = 0;
    int goldToUnlock = 0;
    int numberEnemyKilledToOpen = 0;
    int numberEnemyHeadshotToOpen = 0;

    static constexpr auto Fields() {
        using S = HelmetInfoSheet;
        return std::to_array<Field>({
            {"id", &S::id},
            {"name", &S::name},
            {"hitCount", &S::hitCount},
            {"goldToUnlock", &S::goldToUnlock},
            {"numberEnemyKilledToOpen", &S::numberEnemyKilledToOpen},
            {"numberEnemyHeadshotToOpen", &S::numberEnemyHeadshotToOpen},
        });
    }
};

// Needs a row for each id from 0 to NUMBER_SHIELD - 1, with a hitCount of at least 1 as for
// helmets.
struct ShieldInfoSheet : Valdrin::Data::ConfigTable<ShieldInfoSheet> {
    static constexpr std::string_view CLASS_NAME = "ShieldInfoSheet";
    int id = 0;
    std::string name;
    int hitCount = 0;
    int goldToUnlock = 0;
    int numberOfAdsToUnlock = 0;

    static constexpr auto Fields() {
        using S = ShieldInfoSheet;
        return std::to_array<Field>({
            {"id", &S::id},
            {"name", &S::name},
            {"hitCount", &S::hitCount},
            {"goldToUnlock", &S::goldToUnlock},
            {"numberOfAdsToUnlock", &S::numberOfAdsToUnlock},
        });
    }
};

// The required ids come from Content::ENEMY_CONFIG_IDS, not from a count, and further ids are
// allowed. Do not assume they are consecutive: walk the map instead of counting up to its size.
struct EnemyConfigSheet : Valdrin::Data::ConfigTable<EnemyConfigSheet> {
    static constexpr std::string_view CLASS_NAME = "EnemyConfigSheet";
    int id = 0;
    std::string enemyName;
    bool isBoss = false;
    // At least 1, so no enemy can be loaded without health.
    int maxHp = 0;
    // This and the other chances and the hit rate below are whole per cents from 0 to 100.
    int chanceToHelmet = 0;
    int chanceToShield = 0;
    int baseHitRate = 0;
    int chanceToFlicker = 0;
    // A boss: the first level, as the player counts them, it may come at (1: from the start).
    int firstLevel = 1;

    // Every row must give firstLevel, bosses or not. The default of 1 does not stand in for a
    // missing column.
    static constexpr auto Fields() {
        using S = EnemyConfigSheet;
        return std::to_array<Field>({
            {"id", &S::id},
            {"enemyName", &S::enemyName},
            {"isBoss", &S::isBoss},
            {"maxHp", &S::maxHp},
            {"chanceToHelmet", &S::chanceToHelmet},
            {"chanceToShield", &S::chanceToShield},
            {"baseHitRate", &S::baseHitRate},
            {"chanceToFlicker", &S::chanceToFlicker},
            {"firstLevel", &S::firstLevel},
        });
    }
};

// Follows the list in Content::ENEMY_WEAPON_IDS in the same way, so ids may have gaps. A damage of
// 0 is accepted.
struct EnemyWeaponConfigSheet : Valdrin::Data::ConfigTable<EnemyWeaponConfigSheet> {
    static constexpr std::string_view CLASS_NAME = "EnemyWeaponConfigSheet";
    int id = 0;
    std::string weaponName;
    int damage = 0;

    static constexpr auto Fields() {
        using S = EnemyWeaponConfigSheet;
        return std::to_array<Field>({
            {"id", &S::id},
            {"weaponName", &S::weaponName},
            {"damage", &S::damage},
        });
    }
};

// The only level table without chanceToCreateIntrinsic, so code written for all of them cannot
// rely on that column.
struct DefaultWeaponSheet : Valdrin::Data::WeaponLevelSheet<DefaultWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "DefaultWeaponSheet";

    // With nothing passed in, the list is just the four common columns.
    static constexpr auto Fields() { return WithLevelFields(); }
};

struct PoisonWeaponSheet : Valdrin::Data::WeaponLevelSheet<PoisonWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "PoisonWeaponSheet";
    int damagePoison = 0;
    // A per cent from 0 to 100, under the same name in the other special weapons so that one range
    // entry covers them all.
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        using S = PoisonWeaponSheet;
        return WithLevelFields(Field{"damagePoison", &S::damagePoison},
                               Field{"chanceToCreateIntrinsic", &S::chanceToCreateIntrinsic});
    }
};

struct LifeStealWeaponSheet : Valdrin::Data::WeaponLevelSheet<LifeStealWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "LifeStealWeaponSheet";
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        return WithLevelFields(
            Field{"chanceToCreateIntrinsic", &LifeStealWeaponSheet::chanceToCreateIntrinsic});
    }
};

// Has the same columns as some other level tables but must stay a type of its own, because the map
// belongs to the type and a shared type would mix the rows of two weapons.
struct CutHalfWeaponSheet : Valdrin::Data::WeaponLevelSheet<CutHalfWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "CutHalfWeaponSheet";
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        return WithLevelFields(
            Field{"chanceToCreateIntrinsic", &CutHalfWeaponSheet::chanceToCreateIntrinsic});
    }
};

struct BecomeFireballWeaponSheet : Valdrin::Data::WeaponLevelSheet<BecomeFireballWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "BecomeFireballWeaponSheet";
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        return WithLevelFields(
            Field{"chanceToCreateIntrinsic", &BecomeFireballWeaponSheet::chanceToCreateIntrinsic});
    }
};

struct GoldStealWeaponSheet : Valdrin::Data::WeaponLevelSheet<GoldStealWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "GoldStealWeaponSheet";
    int numberGoldSteal = 0;
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        using S = GoldStealWeaponSheet;
        return WithLevelFields(Field{"numberGoldSteal", &S::numberGoldSteal},
                               Field{"chanceToCreateIntrinsic", &S::chanceToCreateIntrinsic});
    }
};

struct BecomeBiggerWeaponSheet : Valdrin::Data::WeaponLevelSheet<BecomeBiggerWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "BecomeBiggerWeaponSheet";
    // Must be above 0 and at most 100, so the default 0 cannot come from a loaded row.
    float scale = 0.0f;
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        using S = BecomeBiggerWeaponSheet;
        return WithLevelFields(Field{"scale", &S::scale},
                               Field{"chanceToCreateIntrinsic", &S::chanceToCreateIntrinsic});
    }
};

struct BounceWeaponSheet : Valdrin::Data::WeaponLevelSheet<BounceWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "BounceWeaponSheet";
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        return WithLevelFields(Field{"chanceToCreateIntrinsic", &BounceWeaponSheet::chanceToCreateIntrinsic});
    }
};

struct SplitWeaponSheet : Valdrin::Data::WeaponLevelSheet<SplitWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "SplitWeaponSheet";
    // At most 64, a much lower cap than for other counts.
    int numberSplit = 0;
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        using S = SplitWeaponSheet;
        return WithLevelFields(Field{"numberSplit", &S::numberSplit},
                               Field{"chanceToCreateIntrinsic", &S::chanceToCreateIntrinsic});
    }
};

// A weapon level table despite its name: its ids are levels, and it has no link to the shields in
// ShieldInfoSheet.
struct CreateShieldSheet : Valdrin::Data::WeaponLevelSheet<CreateShieldSheet> {
    static constexpr std::string_view CLASS_NAME = "CreateShieldSheet";
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        return WithLevelFields(Field{"chanceToCreateIntrinsic", &CreateShieldSheet::chanceToCreateIntrinsic});
    }
};

struct StunnedWeaponWeaponSheet : Valdrin::Data::WeaponLevelSheet<StunnedWeaponWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "StunnedWeaponWeaponSheet";
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        return WithLevelFields(
            Field{"chanceToCreateIntrinsic", &StunnedWeaponWeaponSheet::chanceToCreateIntrinsic});
    }
};

struct HealingWeaponSheet : Valdrin::Data::WeaponLevelSheet<HealingWeaponSheet> {
    static constexpr std::string_view CLASS_NAME = "HealingWeaponSheet";
    // Separate from the chance below; each is checked from 0 to 100 by itself.
    int percent = 0;
    int chanceToCreateIntrinsic = 0;

    static constexpr auto Fields() {
        using S = HealingWeaponSheet;
        return WithLevelFields(Field{"percent", &S::percent},
                               Field{"chanceToCreateIntrinsic", &S::chanceToCreateIntrinsic});
    }
};
