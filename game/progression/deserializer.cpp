/*
 * Fills and empties the static row maps by visiting each table of a set and finding its map
 * through the row type, while _loaded records whether a fill ran to its end.
 */
#include "game/progression/deserializer.hpp"

#include <stdexcept>
#include <string>

namespace Valdrin::Data {

bool Deserializer::_loaded = false;

void Deserializer::Deserialize(const SerializableSet& set) {
    ForEachTable(set, [](std::string_view name, const auto& rows) {
        using Row = typename std::decay_t<decltype(rows)>::value_type;
        auto& dictionary = Row::GetDictionary();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!dictionary.try_emplace(rows[i].id, rows[i]).second)
                throw std::invalid_argument(std::string(name) + ", row " + std::to_string(i) +
                                            ": duplicate id " + std::to_string(rows[i].id));
        }
        return true;
    });
    // Reached only when no row threw, so a duplicate id leaves the flag as it was.
    _loaded = true;
}

bool Deserializer::IsLoaded() {
    return _loaded;
}

void Deserializer::Clear() {
    // The empty set serves only to supply the row types.
    const SerializableSet none;
    ForEachTable(none, [](std::string_view, const auto& rows) {
        std::decay_t<decltype(rows)>::value_type::GetDictionary().clear();
        return true;
    });
    _loaded = false;
}

} // namespace Valdrin::Data
