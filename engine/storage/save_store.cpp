#include "engine/storage/save_store.hpp"
#include "engine/storage/save_store_sql.hpp"

#include "engine/core/compat.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace fs = std::filesystem;

namespace Engine {

using namespace SaveSql;

namespace {

// The log is kept small, so a nearly full disk that holds a few times the save loses nothing:
// past this many pages (64 KB) a commit folds it back into the file, and a log folded back is cut
// to JOURNAL_LIMIT_BYTES. The save itself is about 8 KB.
const int WAL_LIMIT_PAGES = 16;
const char* JOURNAL_LIMIT = "PRAGMA journal_size_limit = 65536";
const char* LOCK_SUFFIX = ".lock";

const char* CREATE_SCHEMA = "BEGIN IMMEDIATE;"
                            "CREATE TABLE IF NOT EXISTS save_entries("
                            "  key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                            "PRAGMA application_id = 1449225316;"
                            "PRAGMA user_version = 1;"
                            "COMMIT;";
// A write that changes nothing, to start a fresh write-ahead log.
const char* RESTART_LOG = "PRAGMA user_version = 1";
static_assert(APPLICATION_ID == 1449225316 && SCHEMA_VERSION == 1,
              "keep CREATE_SCHEMA and RESTART_LOG in step");

std::atomic<bool> verbose{false};

} // namespace

void SaveSql::Report(const char* what, const std::string& detail) {
    if (verbose.load(std::memory_order_relaxed))
        std::fprintf(stderr, "valdrin [save] %s: %s\n", what, detail.c_str());
}

namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

const char* const COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

bool AnyExists(const std::string& base) {
    std::error_code ec;
    if (fs::exists(base, ec)) return true;
    for (const char* suffix : COMPANION_SUFFIXES)
        if (fs::exists(base + suffix, ec)) return true;
    return false;
}

// Renames the file and its companions aside. The companions must not stay behind: SQLite would
// replay a stale log or journal into the fresh file.
fs::path MoveAside(const fs::path& file) {
    const std::string base = file.string() + ".broken-" + Timestamp();
    std::string target = base;
    for (int counter = 2; AnyExists(target); ++counter)
        target = base + "-" + std::to_string(counter);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        Report("cannot move the damaged save aside", ec.message());
        return {};
    }
    for (const char* suffix : COMPANION_SUFFIXES) {
        fs::path companion = file.string() + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target + suffix, ec);
        if (ec && !fs::remove(companion, ec)) {
            Report("cannot move a companion of the damaged save aside", companion.string());
            return {};
        }
    }
    return target;
}

} // namespace

enum class SaveStore::Verdict { Sound, Unsound, Unavailable, Newer };

void SaveStore::SetVerbose(bool on) {
    verbose.store(on, std::memory_order_relaxed);
}

// What a refused write means to the player, in a few words.
void SaveStore::NoteRefusal(int rc) {
    _problem = Describe(rc);
    const int error = sqlite3_system_errno(_db);
    _outOfSpace = (rc & 0xFF) == SQLITE_FULL ||
                  ((rc & 0xFF) == SQLITE_IOERR && (error == ENOSPC || error == EFBIG));
}

std::string SaveStore::Describe(int rc) const {
    switch (rc & 0xFF) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program is holding the save file";
    case SQLITE_READONLY:
        return "the save file is read-only";
    case SQLITE_IOERR:
        // A file-size limit says the same to the player as a full disk.
        if (sqlite3_system_errno(_db) == ENOSPC || sqlite3_system_errno(_db) == EFBIG)
            return "the disk is full";
        return std::string("the disk refused the write (") + sqlite3_errmsg(_db) + ")";
    default:
        return sqlite3_errmsg(_db);
    }
}

fs::path SaveStore::DefaultDir() {
    if (const char* dir = std::getenv("VALDRIN_SAVE_DIR"); dir && *dir) return dir;
    if (char* pref = SDL_GetPrefPath("Valdrin", "Valdrin")) {
        fs::path dir = pref;
        SDL_free(pref);
        return dir;
    }
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return ec ? fs::path(".") : current;
}

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& dir) {
    std::string why;
    return Open(dir, why);
}

std::unique_ptr<SaveStore> SaveStore::Open(const fs::path& dir, std::string& why) {
    const fs::path folder = dir.empty() ? fs::path(".") : dir;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        why = "cannot create the folder (" + ec.message() + ")";
        Report("cannot create the save folder", folder.string() + ": " + ec.message());
        return nullptr;
    }
    std::unique_ptr<SaveStore> store(new SaveStore());
    store->_filePath = folder / FILE_NAME;
    // Two copies of the game on one save would take turns at the write lock and lose each other's
    // writes; the second is refused here instead. The lock goes with the process, however it ends.
    const std::string lockPath = store->_filePath.string() + LOCK_SUFFIX;
    store->_lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (store->_lockFd < 0) {
        why = "the folder cannot be written";
        return nullptr;
    }
    // Something other than a file where the save belongs (a folder) is no save either; it is
    // locked once the fresh file has taken its place.
    const bool foreign = fs::exists(store->_filePath, ec) && !fs::is_regular_file(store->_filePath, ec);
    if (::flock(store->_lockFd, LOCK_EX | LOCK_NB) != 0 || (!foreign && !store->LockSave())) {
        why = "another copy of Valdrin is using it";
        return nullptr;
    }
    if (const char* at = std::getenv("VALDRIN_FAULT_AT")) store->SetFaultAt(std::max(0, std::atoi(at)));
    Verdict verdict = foreign ? Verdict::Unsound : store->Connect(store->_filePath);
    if (verdict == Verdict::Unsound) {
        const std::vector<Salvaged> kept = Salvage(store->_filePath);
        store->_movedAsidePath = MoveAside(store->_filePath);
        if (store->_movedAsidePath.empty()) return nullptr;
        store->_recoveryNotice = RECOVERY_NOTICE;
        Report("the save was not sound and has been moved aside to", store->_movedAsidePath.string());
        // The lock went aside with the old file; the fresh one is locked before anything opens it.
        if (!store->LockSave()) {
            why = "another copy of Valdrin is using it";
            return nullptr;
        }
        verdict = store->Connect(store->_filePath);
        if (verdict == Verdict::Sound && store->Restore(kept)) {
            store->_recoveryNotice = SALVAGE_NOTICE;
            Report("values read back from the damaged save", std::to_string(kept.size()));
        }
    }
    if (verdict != Verdict::Sound) {
        why = store->_openProblem;
        return nullptr;
    }
    return store;
}

bool SaveStore::LockSave() {
    // Held on the save itself as well as on the lock file, so a lock file someone deleted lets no
    // second copy in. flock never meets SQLite's own byte-range locks; this descriptor stays open
    // until SQLite has let go of the file, as closing any descriptor of it would drop theirs.
    if (_saveFd >= 0) ::close(_saveFd);
    _saveFd = ::open(_filePath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    return _saveFd >= 0 && ::flock(_saveFd, LOCK_EX | LOCK_NB) == 0;
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() {
    std::unique_ptr<SaveStore> store(new SaveStore());
    if (sqlite3_open_v2(":memory:", &store->_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        Report("cannot open an in-memory store", store->_db ? sqlite3_errmsg(store->_db) : "out of memory");
        return nullptr;
    }
    if (!store->Initialise(false) || !store->Prepare()) return nullptr;
    return store;
}

SaveStore::~SaveStore() {
    Disconnect();
    if (_saveFd >= 0) ::close(_saveFd);
    if (_lockFd >= 0) ::close(_lockFd);
}

void SaveStore::Disconnect() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_clear}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
}

SaveStore::Verdict SaveStore::Connect(const fs::path& file) {
    Disconnect();
    int rc = sqlite3_open_v2(file.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](const char* what, int code) {
        _openProblem = std::string(what) + " (" + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code)) + ")";
        Report(what, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
        // A file that is about to be set aside is left exactly as it was found.
        if (_db) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Disconnect();
        return MeansDamaged(code) ? Verdict::Unsound : Verdict::Unavailable;
    };
    if (rc != SQLITE_OK) return fail("cannot open the save", rc);
    // SQLite quietly falls back to read-only for a write-protected file; a save that cannot take
    // a write must be said at the start, not found out at the first lost level.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        Disconnect();
        _openProblem = "the save file is read-only";
        Report("cannot open the save", _openProblem);
        return Verdict::Unavailable;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);

    int64_t applicationId = 0, tables = 0, ourTable = 0, schemaVersion = 0;
    if (Failed(rc = QueryInt(_db, "PRAGMA application_id", applicationId)))
        return fail("cannot read the save", rc);
    if (Failed(rc = QueryInt(_db, "SELECT count(*) FROM sqlite_master", tables)))
        return fail("cannot read the save", rc);
    if (Failed(rc = QueryInt(
                   _db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'save_entries'",
                   ourTable)))
        return fail("cannot read the save", rc);
    if (Failed(rc = QueryInt(_db, "PRAGMA user_version", schemaVersion)))
        return fail("cannot read the save", rc);

    // A file with nothing in it yet (0 bytes, or killed before the schema was committed) is new.
    const bool fresh = applicationId == 0 && tables == 0;
    if (!fresh && applicationId == APPLICATION_ID && schemaVersion > SCHEMA_VERSION) {
        // A newer game's save: this one cannot read it, and must not set it aside or change it,
        // so the player's progress is there again once the newer game is back.
        _openProblem = "the save was made by a newer version of Valdrin (save version " +
                       std::to_string(schemaVersion) + "; this version reads up to " +
                       std::to_string(SCHEMA_VERSION) + ")";
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Disconnect();
        return Verdict::Newer;
    }
    if (!fresh) {
        if (applicationId != APPLICATION_ID || ourTable != 1 || schemaVersion < 1)
            return fail("the file is not a Valdrin save", SQLITE_NOTADB);
        std::string verdict;
        rc = QueryText(_db, "PRAGMA integrity_check", verdict);
        if (Failed(rc)) return fail("the integrity check failed", rc);
        if (verdict != "ok") return fail("the integrity check failed", SQLITE_CORRUPT);
    }
    if (!Initialise(true)) return fail("cannot set the save up", sqlite3_extended_errcode(_db));
    if (!Prepare()) return fail("the save's table is not ours", SQLITE_NOTADB);
    sqlite3_busy_timeout(_db, WRITE_BUSY_MS);
    return Verdict::Sound;
}

bool SaveStore::Initialise(bool onDisk) {
    if (onDisk) {
        // WAL with synchronous=NORMAL: a commit is durable once sqlite3_step returns, against the
        // process being killed at any moment (the usual end of a game on a phone). Only a power cut
        // or an OS crash can take back the last few commits, and never corrupts the file.
        std::string mode;
        if (Failed(QueryText(_db, "PRAGMA journal_mode = WAL", mode))) return false;
        if (mode != "wal") Report("the save runs without a write-ahead log, journal mode", mode);
        if (sqlite3_exec(_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(_db, JOURNAL_LIMIT, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        // Replaces the automatic checkpoint, which would land in whichever set crossed its limit.
        sqlite3_wal_hook(_db, &SaveStore::OnWalCommit, this);
    }
    int64_t tables = 0;
    if (Failed(QueryInt(_db, "SELECT count(*) FROM sqlite_master WHERE name = 'save_entries'", tables)))
        return false;
    if (tables == 1) return true;
    if (sqlite3_exec(_db, CREATE_SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Report("cannot create the save's table", sqlite3_errmsg(_db));
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool SaveStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&_select, "SELECT type, value FROM save_entries WHERE key = ?1"},
        {&_upsert, "INSERT OR REPLACE INTO save_entries(key, type, value) VALUES(?1, ?2, ?3)"},
        {&_delete, "DELETE FROM save_entries WHERE key = ?1"},
        {&_clear, "DELETE FROM save_entries"},
    };
    for (auto [statement, sql] : statements) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
            Report("cannot prepare the save's statements", sqlite3_errmsg(_db));
            return false;
        }
    }
    return true;
}

bool SaveStore::SetInt(std::string_view key, int32_t value) {
    return Store(key, {false, ValueType::Int, value, {}});
}

bool SaveStore::SetFloat(std::string_view key, float value) {
    return Store(key, {false, ValueType::Float, Compat::BitCast<uint32_t>(value), {}});
}

bool SaveStore::SetBool(std::string_view key, bool value) {
    return Store(key, {false, ValueType::Bool, value ? 1 : 0, {}});
}

bool SaveStore::SetString(std::string_view key, std::string_view value) {
    return Store(key, {false, ValueType::String, 0, std::string(value)});
}

bool SaveStore::SetRecord(std::string_view key, std::string_view json) {
    return Store(key, {false, ValueType::Record, 0, std::string(json)});
}

bool SaveStore::Delete(std::string_view key) {
    return Store(key, {true});
}

void SaveStore::Checkpoint(bool inCommit) {
    if (_filePath.empty()) return;
    // Inside a commit's hook nothing may write, so only the pages are moved; at a quiet moment the
    // log is emptied and restarted too: the first commit on an empty log writes and syncs a fresh
    // log header, and that sync belongs here, not in the game's next set.
    const int mode = inCommit ? SQLITE_CHECKPOINT_PASSIVE : SQLITE_CHECKPOINT_TRUNCATE;
    if (sqlite3_wal_checkpoint_v2(_db, "main", mode, nullptr, nullptr) != SQLITE_OK) {
        Report("cannot checkpoint the save", sqlite3_errmsg(_db));
        return;
    }
    if (!inCommit) sqlite3_exec(_db, RESTART_LOG, nullptr, nullptr, nullptr);
}

int SaveStore::OnWalCommit(void* context, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SaveStore*>(context);
    store->_logPages = pages;
    if (pages >= WAL_LIMIT_PAGES) store->Checkpoint(true);
    return SQLITE_OK;
}

bool SaveStore::WriteInteger(std::string_view key, ValueType type, int64_t value) {
    int rc = BindText(_upsert, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(_upsert, 2, static_cast<int>(type));
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(_upsert, 3, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(_upsert);
    return Finish(_upsert, rc, "cannot store a value", key);
}

bool SaveStore::WriteBytes(std::string_view key, ValueType type, std::string_view bytes, bool asText) {
    int rc = BindText(_upsert, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(_upsert, 2, static_cast<int>(type));
    if (rc == SQLITE_OK) {
        if (asText)
            rc = BindText(_upsert, 3, bytes);
        else if (bytes.empty())
            rc = sqlite3_bind_zeroblob(_upsert, 3, 0); // a null blob pointer would bind SQL NULL
        else
            rc = sqlite3_bind_blob64(_upsert, 3, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(_upsert);
    return Finish(_upsert, rc, "cannot store a value", key);
}

bool SaveStore::WriteDelete(std::string_view key) {
    int rc = BindText(_delete, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(_delete);
    if (rc == SQLITE_DONE && sqlite3_changes(_db) == 0) {
        // Nothing was there, so there is nothing to tell the listener.
        ResetOnExit reset{_delete};
        return true;
    }
    return Finish(_delete, rc, "cannot delete a value", key);
}

// A write outside a transaction runs alone in autocommit mode, so SQLITE_DONE means the change is
// committed and a failure has been rolled back whole; inside one, the commit decides.
bool SaveStore::Finish(sqlite3_stmt* statement, int rc, const char* what, std::string_view key) {
    const bool committed = rc == SQLITE_DONE;
    if (!committed) {
        NoteRefusal(rc);
        Report(what, std::string(key) + ": " + sqlite3_errmsg(_db));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (committed && _inTransaction) {
        _changed.emplace_back(key);
        return true;
    }
    // Reset first, so a listener may read or write the store itself.
    if (committed && _writeListener) _writeListener(std::string(key));
    return committed;
}

void SaveStore::SetWriteListener(std::function<void(const std::string& key)> listener) {
    _writeListener = std::move(listener);
}

} // namespace Engine
