#pragma once

#include "game/progression/serializable_set.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Valdrin::Data {

// Either a validated data asset or the one line that says why it was refused.
struct LoadResult {
    std::optional<SerializableSet> Set;
    std::string Error;

    bool Ok() const { return Set.has_value(); }
};

// Reads the data asset: one JSON object whose keys are the twenty table names, each an array of
// row objects with the columns by name (extra keys are ignored). Everything is checked before
// anything reaches the tables, so a refused asset leaves the maps untouched. Error lines name the
// source, the table, the row (0-based position in its array, and the id once it is known) and
// the field, for example
//   config.json: table EnemyConfigs, row 4 (id 5): field "maxHp" must be an integer
class ConfigLoader {
public:
    // The error lines start with the path as given.
    static LoadResult LoadFile(const std::filesystem::path& file);
    static LoadResult Parse(std::string_view jsonText, const std::string& sourceName);
};

} // namespace Valdrin::Data
