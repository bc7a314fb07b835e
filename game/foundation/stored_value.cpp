/*
 * Turns possibly damaged stored values into usable ones and logs what had to change. Single
 * numbers come through ReadInt; records are first parsed by ParseRecord and then read field by
 * field with ReadField. Both number paths end in Bounded, which rounds, clamps and reports, while
 * values of the wrong kind go to Tell with the value used instead.
 */
#include "game/foundation/stored_value.hpp"

#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_saver.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace Valdrin::Utilities::StoredValue {

namespace {

void Tell(std::string_view key, const char* field, const std::string& found, long long readAs) {
    std::string where(key);
    if (field) where += std::string(".") + field;
    Logger::ExtendLog::LogWarning("stored " + where + " " + found + " read as " + std::to_string(readAs));
}

// Rounds, then clamps while still in long double, so the cast to int cannot overflow. With bounds
// 0 to 9999, 12000 gives 9999 and 2.5 gives 3, both logged; 42 passes silently. Callers must keep
// infinities and NaN out.
int Bounded(std::string_view key, const char* field, long double value, int low, int high) {
    const long double held = std::clamp<long double>(std::round(value), low, high);
    const int read = static_cast<int>(held);
    if (held != value) {
        std::ostringstream shown;
        shown.precision(17);
        shown << static_cast<double>(value);
        Tell(key, field, shown.str(), read);
    }
    return read;
}

bool NumberStart(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

bool NumberPart(char c) {
    return NumberStart(c) || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The record's text with every number too large for a double put as null.
std::string WithoutOverflow(std::string_view key, const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escaped character is copied along with its backslash, so an escaped quote does
            // not end the string. Digits inside strings are never taken for numbers.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (!NumberStart(c)) {
            out += c;
            continue;
        }
        size_t end = i;
        // The run is taken loosely: something like 1-2 counts as one piece and is copied
        // unchanged, which leaves the parser to refuse it.
        while (end < text.size() && NumberPart(text[end]))
            ++end;
        const std::string number = text.substr(i, end - i);
        errno = 0;
        const double value = std::strtod(number.c_str(), nullptr);
        // ERANGE is also set when a number is too small, so infinity is tested as well: 1e400
        // becomes null, 1e-400 stays as written.
        if (errno == ERANGE && std::isinf(value)) {
            Logger::ExtendLog::LogWarning("stored " + std::string(key) + ": the number " + number +
                                          " is beyond a double, read as null");
            out += "null";
        } else {
            out += number;
        }
        // The loop's own increment then lands on the first character after the number.
        i = end - 1;
    }
    return out;
}

} // namespace

int ReadInt(std::string_view key, int fallback, int low, int high) {
    using Kind = Engine::SaveStore::Stored::Kind;
    const Engine::SaveStore::Stored stored = GameSaver::Store().Peek(key);
    // A number counts only if it was stored as an Int; one stored under another type falls through
    // to the fallback, which is returned as given, not clamped.
    const bool ofInt = stored.Type == static_cast<int>(Engine::SaveStore::ValueType::Int);
    if (stored.What == Kind::Absent) return fallback;
    if (stored.What == Kind::Integer && ofInt) return Bounded(key, nullptr, stored.Integer, low, high);
    if (stored.What == Kind::Real && ofInt && std::isfinite(stored.Real))
        return Bounded(key, nullptr, stored.Real, low, high);
    const std::string found = stored.What == Kind::Other ? stored.Description
                              : ofInt                    ? "a number that is not finite"
                                                         : "a value of type " + std::to_string(stored.Type);
    Tell(key, nullptr, found, fallback);
    return fallback;
}

nlohmann::json ParseRecord(std::string_view key, const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) return json;
    // The rewrite runs only after a failed parse, so a sound record is parsed once and keeps its
    // exact text.
    json = nlohmann::json::parse(WithoutOverflow(key, text), nullptr, false);
    if (json.is_discarded()) Logger::ExtendLog::LogWarning("stored " + std::string(key) + " is not a record, read as new");
    return json;
}

void ReadField(const nlohmann::json& record, std::string_view key, const char* field, int& out, int low,
               int high) {
    if (!record.is_object()) return;
    const auto it = record.find(field);
    if (it == record.end()) return;
    // Unsigned values are read as such because one above the signed 64-bit range would turn
    // negative and be held to low instead of high. A number that ParseRecord made null reaches the
    // last branch and leaves out unchanged.
    if (it->is_number_integer())
        out = Bounded(key, field,
                      it->is_number_unsigned() ? static_cast<long double>(it->get<std::uint64_t>())
                                               : static_cast<long double>(it->get<std::int64_t>()),
                      low, high);
    else if (it->is_number_float() && std::isfinite(it->get<double>()))
        out = Bounded(key, field, it->get<double>(), low, high);
    else
        Tell(key, field, it->dump(), out);
}

void ReadField(const nlohmann::json& record, std::string_view key, const char* field, bool& out) {
    if (!record.is_object()) return;
    const auto it = record.find(field);
    if (it == record.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        Tell(key, field, it->dump(), out ? 1 : 0);
}

// The delta is clamped to the int range before adding, so the sum cannot overflow. For example,
// 999999990 plus 20 with high 999999999 gives 999999999.
int AddSaturating(int value, long long delta, int low, int high) {
    // Both fit in a long long with room: an int plus a value bounded by the callers' ints.
    const long long sum = static_cast<long long>(value) + std::clamp<long long>(delta, INT32_MIN, INT32_MAX);
    return static_cast<int>(std::clamp<long long>(sum, low, high));
}

} // namespace Valdrin::Utilities::StoredValue
