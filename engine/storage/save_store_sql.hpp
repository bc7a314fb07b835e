#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

// What the save store's files share of SQLite: its marks on the file and small helpers. Only the
// store's own sources include this.

namespace Engine::SaveSql {

// 'Vald' in the file header tells our saves apart from any other SQLite file.
inline constexpr int32_t APPLICATION_ID = 0x56616C64;
// The save's layout; a save with a higher one comes from a newer game.
inline constexpr int SCHEMA_VERSION = 1;

// To stderr while the store is verbose.
void Report(const char* what, const std::string& detail);

// First column of the first row; returns SQLITE_ROW, SQLITE_DONE (no row) or the error.
inline int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            out = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0)))
                       : std::string();
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

inline int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return rc;
}

inline bool Failed(int rc) {
    return rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_OK;
}

// Only these say something about the file itself; busy, permission or I/O errors do not, and a
// sound save must never be set aside because of them.
inline bool MeansDamaged(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

inline int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, and an empty view may carry one.
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

struct ResetOnExit {
    sqlite3_stmt* Statement;
    ~ResetOnExit() {
        sqlite3_reset(Statement);
        sqlite3_clear_bindings(Statement);
    }
};

} // namespace Engine::SaveSql
