/*
 * Carries rows from a damaged save to its replacement in two stages. Salvage opens the old file on
 * its own connection and gathers rows by key through ReadRows, walking the table from both ends;
 * Restore then writes them through the new store's _upsert, so that store must already be open and
 * prepared. Type tags and storage classes travel unjudged, leaving the typed getters to turn away
 * a mismatch.
 */
#include "engine/storage/save_store.hpp"
#include "engine/storage/save_store_sql.hpp"

#include <map>

// Copying out of a damaged save what still reads, into the fresh one that replaces it.

namespace Engine {

using namespace SaveSql;

namespace {

// Adds to the rows already gathered, so two walks complement each other: with keys a to f and c
// and d unreadable, the ascending walk yields a and b, the descending one f and e.
void ReadRows(sqlite3* db, const char* sql, std::map<std::string, SaveStore::Salvaged>& rows) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return;
    // Stops at the first row that cannot be read: past a bad page the order is lost.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        SaveStore::Salvaged row;
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // A row without a key could never be looked up, so it is skipped and the walk goes on.
        if (!key) continue;
        row.Key.assign(key, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        row.Type = sqlite3_column_int(statement, 1);
        row.Column = sqlite3_column_type(statement, 2);
        if (row.Column == SQLITE_INTEGER) row.Integer = sqlite3_column_int64(statement, 2);
        if (row.Column == SQLITE_FLOAT) row.Real = sqlite3_column_double(statement, 2);
        if (row.Column == SQLITE_TEXT || row.Column == SQLITE_BLOB) {
            auto bytes = static_cast<const char*>(sqlite3_column_blob(statement, 2));
            if (bytes) row.Bytes.assign(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
        }
        // A row reached by both walks is kept once, as the map is keyed by name.
        rows.insert_or_assign(row.Key, std::move(row));
    }
    sqlite3_finalize(statement);
}

// Text and blobs are bound without a copy, so the row must outlive the step that inserts it.
int Bind(sqlite3_stmt* insert, const SaveStore::Salvaged& row) {
    int rc = BindText(insert, 1, row.Key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(insert, 2, row.Type);
    if (rc != SQLITE_OK) return rc;
    switch (row.Column) {
    case SQLITE_INTEGER:
        return sqlite3_bind_int64(insert, 3, row.Integer);
    case SQLITE_FLOAT:
        return sqlite3_bind_double(insert, 3, row.Real);
    case SQLITE_TEXT:
        return BindText(insert, 3, row.Bytes);
    case SQLITE_BLOB:
        // An empty blob must stay a blob: as NULL, a saved empty string would fail GetString's
        // storage class check and read as absent.
        return row.Bytes.empty() ? sqlite3_bind_zeroblob(insert, 3, 0)
                                 : sqlite3_bind_blob64(insert, 3, row.Bytes.data(), row.Bytes.size(), SQLITE_STATIC);
    default:
        return sqlite3_bind_null(insert, 3);
    }
}

} // namespace

std::vector<SaveStore::Salvaged> SaveStore::Salvage(const std::filesystem::path& file) {
    std::vector<Salvaged> kept;
    sqlite3* db = nullptr;
    // Without the create flag, a missing file fails to open instead of becoming a new empty one.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        // The file goes aside exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        int64_t applicationId = 0;
        if (QueryInt(db, "PRAGMA application_id", applicationId) == SQLITE_ROW && applicationId == APPLICATION_ID) {
            std::map<std::string, Salvaged> rows;
            ReadRows(db, "SELECT key, type, value FROM save_entries ORDER BY key", rows);
            ReadRows(db, "SELECT key, type, value FROM save_entries ORDER BY key DESC", rows);
            for (auto& [key, row] : rows)
                kept.push_back(std::move(row));
        }
    }
    // Also reached when the open failed, since SQLite usually hands back a handle even then.
    sqlite3_close_v2(db);
    return kept;
}

bool SaveStore::Restore(const std::vector<Salvaged>& rows) {
    if (rows.empty() || sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool written = true;
    for (const Salvaged& row : rows) {
        written = Bind(_upsert, row) == SQLITE_OK && sqlite3_step(_upsert) == SQLITE_DONE;
        // The statement must be reset before it can take the next row's bindings; clearing them
        // drops pointers into this row.
        sqlite3_reset(_upsert);
        sqlite3_clear_bindings(_upsert);
        if (!written) break;
    }
    if (written && sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Reached after a failed row or a failed commit alike, so the fresh save never keeps only part
    // of the rows.
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    Report("cannot keep what was read from the damaged save", sqlite3_errmsg(_db));
    return false;
}

} // namespace Engine
