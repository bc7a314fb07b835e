/*
 * Looks a key up in two layers: a write held in memory, found through Waiting, and otherwise the
 * row that the shared _select statement steps to. Column 0 of that row is the type tag and column
 * 1 the value; the typed getters demand both the tag and the storage class they expect, so a
 * mismatched row reads as absent. Since one statement serves these lookups, a ResetOnExit must
 * rewind it before the next one, and results are copied out before that happens.
 */
#include "engine/storage/save_store.hpp"
#include "engine/storage/save_store_sql.hpp"

#include "engine/core/compat.hpp"

#include <algorithm>
#include <limits>

// Reading the save: every read is answered by a write still waiting in memory first, then by
// SQLite.

namespace Engine {

using namespace SaveSql;

// A missing row, another type and an SQLite error all give false, but only a failed step is
// reported. On true the statement is left standing on the row, so the caller can read column 1.
// The key is bound without a copy, so its bytes must stay alive until the caller's reset.
bool SaveStore::Find(std::string_view key, ValueType type) const {
    if (BindText(_select, 1, key) != SQLITE_OK) return false;
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) return sqlite3_column_int(_select, 0) == static_cast<int>(type);
    if (rc != SQLITE_DONE) Report("cannot read a value", sqlite3_errmsg(_db));
    return false;
}

std::optional<int32_t> SaveStore::GetInt(std::string_view key) const {
    // A waiting delete has to answer here: falling through would bring back the old value, which
    // the file still holds.
    if (const Pending* p = Waiting(key))
        return p->Deleted || p->Type != ValueType::Int ? std::nullopt
                                                       : std::optional(static_cast<int32_t>(p->Integer));
    // Declared before Find so that each return below, a mismatch included, rewinds the statement
    // and drops the key binding.
    ResetOnExit reset{_select};
    if (!Find(key, ValueType::Int) || sqlite3_column_type(_select, 1) != SQLITE_INTEGER) return std::nullopt;
    int64_t value = sqlite3_column_int64(_select, 1);
    // Checked before narrowing: a stored 3000000000 exceeds 2147483647 and reads as absent, where
    // a bare cast would yield -1294967296.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> SaveStore::GetFloat(std::string_view key) const {
    if (const Pending* p = Waiting(key))
        return p->Deleted || p->Type != ValueType::Float
                   ? std::nullopt
                   : std::optional(Compat::BitCast<float>(static_cast<uint32_t>(p->Integer)));
    // Kept as its bit pattern: a REAL would turn NaN into NULL.
    ResetOnExit reset{_select};
    if (!Find(key, ValueType::Float) || sqlite3_column_type(_select, 1) != SQLITE_INTEGER)
        return std::nullopt;
    int64_t bits = sqlite3_column_int64(_select, 1);
    // A bit pattern is an unsigned 32-bit number: 1.0f is 1065353216 and -1.0f is 3212836864, so
    // the limit must be that of uint32_t, not int32_t. Anything outside cannot have come from a
    // float.
    if (bits < 0 || bits > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return Compat::BitCast<float>(static_cast<uint32_t>(bits));
}

std::optional<std::string> SaveStore::GetString(std::string_view key) const {
    if (const Pending* p = Waiting(key))
        return p->Deleted || p->Type != ValueType::String ? std::nullopt : std::optional(p->Bytes);
    // A blob, so that any bytes, NUL included, come back as they went in.
    ResetOnExit reset{_select};
    if (!Find(key, ValueType::String) || sqlite3_column_type(_select, 1) != SQLITE_BLOB) return std::nullopt;
    auto bytes = static_cast<const char*>(sqlite3_column_blob(_select, 1));
    auto size = static_cast<size_t>(sqlite3_column_bytes(_select, 1));
    // SQLite gives a null pointer for a zero-length blob, so null here means a stored empty
    // string, not an absent one.
    return bytes ? std::string(bytes, size) : std::string();
}

std::optional<bool> SaveStore::GetBool(std::string_view key) const {
    if (const Pending* p = Waiting(key))
        return p->Deleted || p->Type != ValueType::Bool ? std::nullopt : std::optional(p->Integer != 0);
    ResetOnExit reset{_select};
    if (!Find(key, ValueType::Bool) || sqlite3_column_type(_select, 1) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(_select, 1) != 0;
}

std::optional<std::string> SaveStore::GetRecord(std::string_view key) const {
    std::string text;
    if (!ReadRecord(key, text)) return std::nullopt;
    return text;
}

// Clearing first means that each false return leaves the text empty. Records are expected as TEXT
// and strings as BLOB, so neither can be read as the other even if a tag were altered.
bool SaveStore::ReadRecord(std::string_view key, std::string& text) const {
    text.clear();
    if (const Pending* p = Waiting(key)) {
        if (p->Deleted || p->Type != ValueType::Record) return false;
        text.assign(p->Bytes);
        return true;
    }
    ResetOnExit reset{_select};
    if (!Find(key, ValueType::Record) || sqlite3_column_type(_select, 1) != SQLITE_TEXT) return false;
    auto chars = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
    auto size = static_cast<size_t>(sqlite3_column_bytes(_select, 1));
    if (chars) text.assign(chars, size);
    return true;
}

std::optional<SaveStore::ValueType> SaveStore::TypeOf(std::string_view key) const {
    if (const Pending* p = Waiting(key)) return p->Deleted ? std::nullopt : std::optional(p->Type);
    ResetOnExit reset{_select};
    if (BindText(_select, 1, key) != SQLITE_OK || sqlite3_step(_select) != SQLITE_ROW) return std::nullopt;
    int type = sqlite3_column_int(_select, 0);
    // A tag outside 1 to 5, say 7, reads as empty, so callers only receive named enumerators.
    if (type < static_cast<int>(ValueType::Int) || type > static_cast<int>(ValueType::Record))
        return std::nullopt;
    return static_cast<ValueType>(type);
}

// Applies no range check, unlike GetInt: a stored 3000000000 tagged Int comes back whole as
// Integer with Type 1. A row that is missing or cannot be read leaves the default, Absent.
SaveStore::Stored SaveStore::Peek(std::string_view key) const {
    Stored found;
    if (const Pending* p = Waiting(key)) {
        if (p->Deleted) return found;
        found.Type = static_cast<int>(p->Type);
        found.What = p->Type == ValueType::Int || p->Type == ValueType::Bool ? Stored::Kind::Integer
                                                                              : Stored::Kind::Other;
        found.Integer = p->Integer;
        found.Description = "a value of type " + std::to_string(found.Type);
        return found;
    }
    ResetOnExit reset{_select};
    if (BindText(_select, 1, key) != SQLITE_OK || sqlite3_step(_select) != SQLITE_ROW) return found;
    found.Type = sqlite3_column_int(_select, 0);
    switch (sqlite3_column_type(_select, 1)) {
    case SQLITE_INTEGER:
        found.What = Stored::Kind::Integer;
        found.Integer = sqlite3_column_int64(_select, 1);
        break;
    case SQLITE_FLOAT:
        found.What = Stored::Kind::Real;
        found.Real = sqlite3_column_double(_select, 1);
        break;
    case SQLITE_TEXT: {
        found.What = Stored::Kind::Other;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
        // The excerpt is capped at 32 bytes, so a 500-byte text shows only its beginning. The text
        // is fetched before its size so that the size counts the same UTF-8 form.
        const std::string shown(text ? text : "", std::min<size_t>(32, static_cast<size_t>(sqlite3_column_bytes(_select, 1))));
        found.Description = "text \"" + shown + "\"";
        break;
    }
    case SQLITE_BLOB:
        found.What = Stored::Kind::Other;
        found.Description = "a blob";
        break;
    default:
        found.What = Stored::Kind::Other;
        found.Description = "null";
        break;
    }
    return found;
}

bool SaveStore::Exists(std::string_view key) const {
    if (const Pending* p = Waiting(key)) return !p->Deleted;
    ResetOnExit reset{_select};
    return BindText(_select, 1, key) == SQLITE_OK && sqlite3_step(_select) == SQLITE_ROW;
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    sqlite3_stmt* statement = nullptr;
    // Uses a statement of its own, leaving _select and its key binding untouched; it must be
    // finalized after the walk.
    if (sqlite3_prepare_v2(_db, "SELECT key FROM save_entries ORDER BY key", -1, &statement, nullptr) !=
        SQLITE_OK) {
        Report("cannot list the keys", sqlite3_errmsg(_db));
        return keys;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The column pointer lasts only until the next step, hence the copy; the explicit length
        // keeps a key with an embedded NUL whole.
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return keys;
}

} // namespace Engine
