#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Valdrin::Utilities {

// Reading what the save holds when it may have been damaged or edited: each value on its own,
// held to what the game plays or defaulted, and logged, so one bad value never costs the rest.
namespace StoredValue {

// The stored number under `key`: none reads as `fallback` without a word; an integer of any size
// or a real is held to [low, high]; anything else (text, a blob, null) reads as `fallback`. Every
// value that is not read as stored is logged.
int ReadInt(std::string_view key, int fallback, int low, int high);

// The JSON of a stored record. A number beyond a double (1e400) reads as null, logged, rather than
// making the whole record unreadable; a text that is no JSON at all is discarded.
nlohmann::json ParseRecord(std::string_view key, const std::string& text);

// A field of a record: an integer (or a real) is held to [low, high]; a field of another kind
// leaves `out` as it was; a missing field is left silently. `key` names the record in the log.
void ReadField(const nlohmann::json& record, std::string_view key, const char* field, int& out, int low,
               int high);
void ReadField(const nlohmann::json& record, std::string_view key, const char* field, bool& out);

// value + delta held to [low, high], whatever the two are.
int AddSaturating(int value, long long delta, int low, int high);

} // namespace StoredValue

} // namespace Valdrin::Utilities
