/*
 * Turns the JSON text of the data asset into a filled SerializableSet, or into one error line.
 * Parse runs the strict text check, builds the JSON tree and has one AssetReader read every table
 * into a local set. For each row, ReadTable follows the column list of the row type: it stores
 * each value by type, then checks ranges, then rules across columns, then repeated ids. The
 * required ids are checked once the whole table is read. A failed step records its message through
 * Fail and returns false, and that message is all the caller gets, because the half-filled set is
 * dropped.
 */
#include "game/progression/config_loader.hpp"

#include "engine/core/strict_json.hpp"
#include "game/foundation/content_ids.hpp"
#include "game/foundation/game_limits.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>
#include <unordered_map>

namespace Valdrin::Data {

namespace {

using Json = nlohmann::json;
namespace GameConst = Valdrin::Utilities::GameConst;

// Which ids a table must hold, checked after its last row is read. Count is read for Range alone
// and Ids for Listed alone, so the other kinds leave them at their defaults.
struct IdRule {
    enum class Kind { None, Range, Listed, FromZero };

    Kind Which = Kind::None;
    int Count = 0;              // Range: ids 0 to Count - 1
    std::span<const int> Ids{}; // Listed
};

// Chooses the rule from the row type at compile time. A row type that matches no branch, such as
// ChestConfigSheet, ends in the last one and may hold whatever ids it likes, or none.
template <class Row> constexpr IdRule RequiredIds() {
    using Kind = IdRule::Kind;
    // Matches all weapon level tables through their shared base. The + 1 is there because both
    // ends count: with a top level of 10, rows 0 to 10 are needed, which is 11 rows.
    if constexpr (std::is_base_of_v<WeaponLevelSheet<Row>, Row>)
        return {Kind::Range, GameConst::MAX_UPGRADE_WEAPON_LEVEL + 1};
    else if constexpr (std::is_same_v<Row, AchievementSheet>)
        return {Kind::Range, GameConst::NUMBER_ACHIEVEMENT};
    else if constexpr (std::is_same_v<Row, PowerUpSheet>)
        return {Kind::FromZero};
    else if constexpr (std::is_same_v<Row, PlayerWeaponInfoSheet>)
        return {Kind::Range, GameConst::NUMBER_PLAYER_WEAPON};
    else if constexpr (std::is_same_v<Row, HelmetInfoSheet>)
        return {Kind::Range, GameConst::NUMBER_HELMET};
    else if constexpr (std::is_same_v<Row, ShieldInfoSheet>)
        return {Kind::Range, GameConst::NUMBER_SHIELD};
    else if constexpr (std::is_same_v<Row, EnemyConfigSheet>)
        return {Kind::Listed, 0, Content::ENEMY_CONFIG_IDS};
    else if constexpr (std::is_same_v<Row, EnemyWeaponConfigSheet>)
        return {Kind::Listed, 0, Content::ENEMY_WEAPON_IDS};
    else
        return {};
}

// The range a designer may put in a column; anything outside is a typo the game cannot play
// (negative health or prices, a chance above 100 per cent, a damage or count so large that sums
// of it would overflow) and is refused at load.
struct Range {
    // Compared letter for letter with the column names in CheckPlausible. An entry that matches no
    // column of the row checks nothing, so a renamed column must be renamed here too.
    std::string_view Field;
    // Min, Max and Cap are all inclusive. DBL_MAX in Max or Cap means there is no such bound.
    double Min;
    double Max = DBL_MAX;
    // The plausible top of an open range, told as such.
    double Cap = DBL_MAX;
};

constexpr double PERCENT = 100;
// Far beyond any tuning, far from what an int holds: a hit, a health, a price, a count.
constexpr double DAMAGE = 1e6;
constexpr double GOLD = GameConst::MAX_GOLD;
constexpr double COUNT = 1e6;
// One list serves every weapon level table. Entries for columns a table does not have, such as
// "scale" for the poison weapon, match nothing there. FLT_MIN as the lower bound of "scale" is the
// smallest normal positive float, so 0 is refused.
constexpr Range LEVEL_RANGES[] = {
    {"craft", 0, DBL_MAX, COUNT},        {"goldUpgrade", 0, DBL_MAX, GOLD},         {"baseDamage", 0, DBL_MAX, DAMAGE},
    {"chanceToCreateIntrinsic", 0, PERCENT}, {"damagePoison", 0, DBL_MAX, DAMAGE}, {"numberGoldSteal", 0, DBL_MAX, COUNT},
    {"numberSplit", 0, DBL_MAX, 64},     {"percent", 0, PERCENT},          {"scale", FLT_MIN, DBL_MAX, 100}};

// The arrays are static, so the returned span still points at living storage after the call. A
// plain local array would leave it dangling.
template <class Row> std::span<const Range> PlausibleRanges() {
    if constexpr (std::is_base_of_v<WeaponLevelSheet<Row>, Row>) {
        return LEVEL_RANGES;
    } else if constexpr (std::is_same_v<Row, AchievementSheet>) {
        static constexpr Range r[] = {{"startNumberOfMissionToAchieve", 0, DBL_MAX, COUNT},
                                      {"amountOfNextAchievement", 0, DBL_MAX, COUNT},
                                      {"maxOfNumberMission", 0, DBL_MAX, COUNT},
                                      {"goldReward", 0, DBL_MAX, GOLD},
                                      {"amountOfNextReward", 0, DBL_MAX, GOLD}};
        return r;
    } else if constexpr (std::is_same_v<Row, PowerUpSheet>) {
        static constexpr Range r[] = {{"firstFree", 0, DBL_MAX, COUNT}, {"timeCoolDown", 0, DBL_MAX, 3600}, {"goldToBuy", 0, DBL_MAX, GOLD}};
        return r;
    } else if constexpr (std::is_same_v<Row, PlayerWeaponInfoSheet>) {
        static constexpr Range r[] = {{"goldToUnlock", 0, DBL_MAX, GOLD}, {"numberOfAdsToUnlock", 0, DBL_MAX, COUNT}};
        return r;
    } else if constexpr (std::is_same_v<Row, ChestConfigSheet>) {
        // The bound is inclusive, so the last valid weapon id is the number of weapons less one.
        static constexpr Range r[] = {{"weaponID", 0, GameConst::NUMBER_PLAYER_WEAPON - 1},
                                      {"percentage", 0, PERCENT},
                                      {"min", 0, DBL_MAX, COUNT},
                                      {"max", 0, DBL_MAX, COUNT}};
        return r;
    } else if constexpr (std::is_same_v<Row, HelmetInfoSheet>) {
        static constexpr Range r[] = {{"hitCount", 1, DBL_MAX, COUNT},
                                      {"goldToUnlock", 0, DBL_MAX, GOLD},
                                      {"numberEnemyKilledToOpen", 0, DBL_MAX, COUNT},
                                      {"numberEnemyHeadshotToOpen", 0, DBL_MAX, COUNT}};
        return r;
    } else if constexpr (std::is_same_v<Row, ShieldInfoSheet>) {
        static constexpr Range r[] = {
            {"hitCount", 1, DBL_MAX, COUNT}, {"goldToUnlock", 0, DBL_MAX, GOLD}, {"numberOfAdsToUnlock", 0, DBL_MAX, COUNT}};
        return r;
    } else if constexpr (std::is_same_v<Row, EnemyConfigSheet>) {
        static constexpr Range r[] = {{"maxHp", 1, DBL_MAX, DAMAGE},
                                      {"chanceToHelmet", 0, PERCENT},
                                      {"chanceToShield", 0, PERCENT},
                                      {"baseHitRate", 0, PERCENT},
                                      {"chanceToFlicker", 0, PERCENT},
                                      {"firstLevel", 1, GameConst::MAX_LEVEL + 1}};
        return r;
    } else if constexpr (std::is_same_v<Row, EnemyWeaponConfigSheet>) {
        static constexpr Range r[] = {{"damage", 0, DBL_MAX, DAMAGE}};
        return r;
    } else {
        // A row type without a branch gets an empty list, and its values are then checked by type
        // but not by size.
        return {};
    }
}

// Words the refusal of a value already known to be out of range. The cap is tested first, since a
// value above it needs another message than one below Min. A gold price of -5 gives "must be 0 or
// more", a percentage of 150 gives "must be from 0 to 100", and a damage of 2000000 gives "must be
// at most 1000000".
std::string DescribeRange(const Range& range, double value) {
    // The cast drops the decimals std::to_string would print for a double. It suits whole bounds
    // only, which is why FLT_MIN has its own wording below instead of being shown as 0.
    const auto number = [](double v) { return std::to_string(static_cast<long long>(v)); };
    if (value > range.Cap) return "must be at most " + number(range.Cap);
    if (range.Max != DBL_MAX) return "must be from " + number(range.Min) + " to " + number(range.Max);
    if (range.Min == FLT_MIN) return "must be above 0";
    return "must be " + number(range.Min) + " or more";
}

// Checks one value against the column's type and stores it; returns the complaint otherwise.
template <class T> const char* Store(const Json& value, T& target) {
    if constexpr (std::is_same_v<T, int>) {
        // The JSON library reads 5.0 and 1e3 as floating point, so both are refused for an integer
        // column.
        if (!value.is_number_integer()) return "must be an integer";
        // Non-negative literals are held as unsigned 64-bit numbers and may exceed what a signed
        // one holds. Testing them unsigned keeps a huge value from wrapping to a small or negative
        // one that would pass.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(INT32_MAX)) return "must be an integer that fits 32 bits";
            target = static_cast<int>(v);
        } else {
            const auto v = value.get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return "must be an integer that fits 32 bits";
            target = static_cast<int>(v);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        // Integers count as numbers too, so a plain 2 is accepted in a float column.
        if (!value.is_number()) return "must be a number";
        const double v = value.get<double>();
        // The test is made on the double, before narrowing. 1e39 is finite as a double but beyond
        // any float, and converting it would be undefined.
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return "must be a number within float range";
        target = static_cast<float>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return "must be true or false";
        target = value.get<bool>();
    } else {
        // Stops the build if a new member type is added to TableField::Member without a branch of
        // its own here.
        static_assert(std::is_same_v<T, std::string>);
        if (!value.is_string()) return "must be a string";
        target = value.get<std::string>();
    }
    // Null means the value was stored. Complaints are string literals, so the pointers stay valid
    // after the return.
    return nullptr;
}

// What the columns say together that each alone cannot: none when the row is sound.
template <class Row> const char* RowComplaint(const Row& row) {
    if constexpr (std::is_same_v<Row, AchievementSheet>) {
        // Goals that never grow on a chain that never ends could be claimed for ever.
        if (row.amountOfNextAchievement <= 0 && row.maxOfNumberMission <= 0)
            return "needs \"amountOfNextAchievement\" or \"maxOfNumberMission\" above 0";
    }
    return nullptr;
}

// Reads the tables of one asset and keeps the message of the failure.
class AssetReader {
public:
    explicit AssetReader(const std::string& source) : _source(source) {}

    const std::string& Error() const { return _error; }

    // The result is false in every case, so a check can record its message and leave in one return
    // statement.
    bool Fail(const std::string& message) {
        _error = _source + ": " + message;
        return false;
    }

    // Fills rows in array order and stops at the first fault. On false, rows may hold the rows
    // read before it, so the caller must drop them.
    template <class Row> bool ReadTable(const Json& root, std::string_view name, std::vector<Row>& rows) {
        // The id has to come first because the loop adds it to the row's description after column
        // 0, and later messages rely on it.
        static_assert(Row::Fields()[0].Name == "id", "a table's first column is its id");
        const std::string table = "table " + std::string(name);

        const auto it = root.find(name);
        if (it == root.end()) return Fail(table + " is missing");
        if (!it->is_array()) return Fail(table + " must be an array of rows");

        // Maps each id to the position of its row. It serves both the message about repeated ids
        // and the final check of required ids.
        std::unordered_map<int, size_t> firstRowOfId;
        rows.reserve(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& item = (*it)[i];
            std::string where = table + ", row " + std::to_string(i);
            if (!item.is_object()) return Fail(where + ": must be an object");

            Row row;
            constexpr auto fields = Row::Fields();
            for (size_t f = 0; f < fields.size(); ++f) {
                // Captures the description by reference, so a complaint about a later column
                // includes the id that was added after the first.
                const auto fail = [&](const char* complaint) {
                    return Fail(where + ": field \"" + std::string(fields[f].Name) + "\" " + complaint);
                };
                const auto value = item.find(fields[f].Name);
                if (value == item.end()) return fail("is missing");
                // The member pointer held by the column decides which Store is used, so the
                // declared C++ type sets the rule and not the JSON value.
                const char* complaint =
                    std::visit([&](auto member) { return Store(*value, row.*member); }, fields[f].Target);
                if (complaint) return fail(complaint);
                if (f == 0) where += " (id " + std::to_string(row.id) + ")";
            }
            if (!CheckPlausible(where, row)) return false;

            if (const char* complaint = RowComplaint(row)) return Fail(where + ": " + complaint);
            // try_emplace leaves an existing entry as it is, so seen still holds the earlier
            // position. If rows 0 and 3 both have id 7, row 3 is refused as repeating the id of
            // row 0.
            const auto [seen, added] = firstRowOfId.try_emplace(row.id, i);
            if (!added)
                return Fail(where + ": field \"id\" repeats the id of row " + std::to_string(seen->second));
            rows.push_back(std::move(row));
        }
        return CheckRequiredIds(table, RequiredIds<Row>(), firstRowOfId, rows.size());
    }

private:
    template <class Row> bool CheckPlausible(const std::string& where, const Row& row) {
        for (const auto& field : Row::Fields()) {
            // Text columns yield 0 as a filler, so a range should name numeric columns only.
            const double value = std::visit(
                [&](auto member) -> double {
                    if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(row.*member)>>)
                        return static_cast<double>(row.*member);
                    else
                        return 0;
                },
                field.Target);
            for (const Range& range : PlausibleRanges<Row>())
                if (range.Field == field.Name && (value < range.Min || value > range.Max || value > range.Cap))
                    return Fail(where + ": field \"" + std::string(field.Name) + "\" " +
                                DescribeRange(range, value));
        }
        // Equal bounds are allowed: 3 and 3 pass, 4 and 3 are refused.
        if constexpr (std::is_same_v<Row, ChestConfigSheet>)
            if (row.min > row.max) return Fail(where + ": field \"min\" must not be above \"max\"");
        return true;
    }

    // For Range and Listed, further ids beyond the required ones are accepted.
    bool CheckRequiredIds(const std::string& table, const IdRule& rule,
                          const std::unordered_map<int, size_t>& ids, size_t rowCount) {
        const auto missing = [&](int id, const std::string& why) {
            return Fail(table + ": no row with id " + std::to_string(id) + " (" + why + ")");
        };
        switch (rule.Which) {
        case IdRule::Kind::None:
            return true;
        case IdRule::Kind::Range:
            for (int id = 0; id < rule.Count; ++id)
                if (!ids.contains(id))
                    return missing(id, "ids 0 to " + std::to_string(rule.Count - 1) + " are required");
            return true;
        case IdRule::Kind::Listed:
            for (int id : rule.Ids)
                if (!ids.contains(id)) return missing(id, "the game's templates use it");
            return true;
        case IdRule::Kind::FromZero:
            // Needs its own test, because with no rows the loop below would not run and the table
            // would pass.
            if (rowCount == 0) return Fail(table + ": needs at least one row");
            // Ids are already known to be distinct, so finding all of 0 to rowCount - 1 proves
            // there are no others. Ids 0, 1 and 3 make three rows, and the search fails at 2.
            for (int id = 0; id < static_cast<int>(rowCount); ++id)
                if (!ids.contains(id))
                    return missing(id, "ids must run from 0 to " + std::to_string(rowCount - 1) +
                                           " without gaps");
            return true;
        }
        return true;
    }

    // A reference, not a copy: the string must outlive the reader. In Parse it is the caller's
    // argument, which does.
    const std::string& _source;
    std::string _error;
};

} // namespace

LoadResult ConfigLoader::LoadFile(const std::filesystem::path& file) {
    std::string text;
    // A read failure is passed on as it was worded; the reader's prefix is added only to faults
    // found in the content.
    if (std::string error = Engine::ReadDataFile(file, text); !error.empty()) return {std::nullopt, error};
    return Parse(text, file.string());
}

LoadResult ConfigLoader::Parse(std::string_view jsonText, const std::string& sourceName) {
    AssetReader reader(sourceName);
    if (std::string complaint = Engine::StrictJsonComplaint(jsonText); !complaint.empty()) {
        reader.Fail(complaint);
        return {std::nullopt, reader.Error()};
    }
    Json root;
    try {
        root = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const Json::exception& e) {
        // The strict pass has seen every error the tree can meet; this is the last guard.
        reader.Fail(std::string("not valid JSON (") + e.what() + ")");
        return {std::nullopt, reader.Error()};
    }
    // Tables are looked up by key, so an array or a bare value is refused here with a clear
    // message instead of as a missing table.
    if (!root.is_object()) {
        reader.Fail("the top level must be an object holding the tables");
        return {std::nullopt, reader.Error()};
    }

    // Filled locally and moved out only on success, so a caller never sees part of an asset.
    SerializableSet set;
    const bool ok = ForEachTable(
        set, [&](std::string_view name, auto& rows) { return reader.ReadTable(root, name, rows); });
    if (!ok) return {std::nullopt, reader.Error()};
    return {std::move(set), {}};
}

} // namespace Valdrin::Data
