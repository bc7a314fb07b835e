#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// The player's progress on the device: a typed key-value store in one SQLite file, save.db.
// Every set is committed on its own, so a killed process keeps everything that was stored.
// A file that is not a sound save is moved aside on open and a fresh store is started. A write
// SQLite refuses (disk full, file locked by another program) is kept in memory, reads back as
// written, and is tried again at every later write and at Flush. One process at a time owns a
// save folder: a second Open of the same folder is refused.
class SaveStore {
public:
    // Written next to each value; the numbers are on players' devices, never renumber them.
    enum class ValueType : int { Int = 1, Float = 2, String = 3, Bool = 4, Record = 5 };

    // A row read back from a damaged save, as it was stored (see Open).
    struct Salvaged {
        std::string Key;
        int Type = 0;
        int Column = 0; // SQLite's storage class of the value
        int64_t Integer = 0;
        double Real = 0;
        std::string Bytes;
    };
    static constexpr const char* FILE_NAME = "save.db";
    static constexpr const char* RECOVERY_NOTICE =
        "Your save file was damaged and has been set aside. A new game was started.";
    static constexpr const char* SALVAGE_NOTICE =
        "Your save file was damaged and has been set aside. What could still be read of it was kept.";

    // Opens dir/save.db read-write, creating the folder and the file when needed. Returns null only
    // when no store can be had there at all (folder or file not writable, the save in use by
    // another copy of the game...); `why` then says so in a few words.
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& dir, std::string& why);
    static std::unique_ptr<SaveStore> Open(const std::filesystem::path& dir);
    // A store that lives as long as the object: for tools, tests and as a last resort.
    static std::unique_ptr<SaveStore> OpenInMemory();
    // VALDRIN_SAVE_DIR when set, else the platform's per-user data folder, else the current folder.
    static std::filesystem::path DefaultDir();

    // SQLite failures are reported to stderr only while verbose; callers see the bool results.
    static void SetVerbose(bool verbose);

    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // Empty when the key is absent or holds a value of another type.
    std::optional<int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<bool> GetBool(std::string_view key) const;
    // The JSON text of a record.
    std::optional<std::string> GetRecord(std::string_view key) const;
    // The same into `text`, reusing its capacity (false and `text` emptied when absent): for a
    // record read again and again, e.g. once a second.
    bool ReadRecord(std::string_view key, std::string& text) const;
    std::optional<ValueType> TypeOf(std::string_view key) const;
    // Whatever a key holds, for a reader that bounds a stored number itself rather than read a
    // damaged one as absent: an integer of any size, a real, or a few words on anything else.
    struct Stored {
        enum class Kind { Absent, Integer, Real, Other } What = Kind::Absent;
        // The type written next to the value; only an Int's integer is the number itself.
        int Type = 0;
        int64_t Integer = 0;
        double Real = 0;
        // For Other: "text \"500\"", "a blob", "null".
        std::string Description;
    };
    Stored Peek(std::string_view key) const;

    // True once the value is committed; false when SQLite refused it (disk full...), in which case
    // the file keeps the previous value and the new one waits in memory (see HasUnsaved).
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool SetBool(std::string_view key, bool value);
    bool SetRecord(std::string_view key, std::string_view json);

    // Several sets that stand or fall together (gold and what it bought, a claim and its reward):
    // from BeginExchange to CommitExchange the sets and deletes are held in memory, read back as
    // written, and then committed in one transaction, so a kill or a refused write leaves all of
    // them or none. Exchanges nest; only the outermost commits. A set inside one returns true: it
    // is settled by CommitExchange, which returns what a single set would.
    void BeginExchange();
    bool CommitExchange();
    bool InExchange() const { return _exchangeDepth > 0; }
    // A fault point for the kill tests: the process is killed (SIGKILL) right after the n-th write
    // statement from now, before that write's transaction commits; 0 turns it off. Open sets it
    // from VALDRIN_FAULT_AT, so the shipped game can be stopped between two writes of an exchange.
    void SetFaultAt(int writes) {
        _faultAt = writes;
        _writes = 0;
    }

    bool Exists(std::string_view key) const;
    // Every stored key, in key order (a replay snapshots the whole save with it).
    std::vector<std::string> Keys() const;
    // True once committed, whether or not the key was there.
    bool Delete(std::string_view key);
    bool Clear();

    // Called after each committed change: with the key for a set or the delete of a present key,
    // with an empty key for Clear.
    void SetWriteListener(std::function<void(const std::string& key)> listener);
    // Called when a write is refused while everything before it was committed, with the reason.
    void SetFailureListener(std::function<void(const std::string& why)> listener);

    // For quiet moments (level end, pause, quit): tries the refused writes again, waiting a little
    // for a lock, and moves the write-ahead log into the file, which a set never does on its own
    // (a checkpoint takes milliseconds, too long for a frame). True when nothing is unsaved.
    bool Flush();
    bool HasUnsaved() const { return !_pending.empty() || _clearPending; }
    // Frames between two retries of refused writes.
    static constexpr int RETRY_FRAMES = 30;
    // Called once a frame by the program: every RETRY_FRAMES frames, the refused writes are tried
    // again (a lock released, space freed), without waiting.
    void RetryOnFrame();
    // Why the last write was refused ("the disk is full"...); empty while nothing is unsaved.
    const std::string& SaveProblem() const { return _problem; }

    // A short sentence for the player when the file was set aside at open, empty otherwise.
    const std::string& RecoveryNotice() const { return _recoveryNotice; }
    // Where the unsound file went; empty when nothing was moved.
    const std::filesystem::path& MovedAsidePath() const { return _movedAsidePath; }
    // Empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    enum class Verdict;

    // At open: long enough to ride out another process's short write, short enough not to stall
    // the start.
    static constexpr int BUSY_TIMEOUT_MS = 200;
    // Once the game runs, a write waits at most this long for a lock another program holds; a write
    // refused for it is tried again on later frames (RetryOnFrame), never stalling one.
    static constexpr int WRITE_BUSY_MS = 2;

    // A refused write waiting to be tried again.
    struct Pending {
        bool Deleted = false;
        ValueType Type = ValueType::Int;
        int64_t Integer = 0;
        std::string Bytes;
    };

    SaveStore() = default;

    // Every row of the damaged file that still reads, from either end of the table (a bad page
    // hides only its own rows); none from a file that is not one of our saves.
    static std::vector<Salvaged> Salvage(const std::filesystem::path& file);
    // Writes them into the fresh save in one transaction; true when there were any and they went in.
    bool Restore(const std::vector<Salvaged>& rows);
    // Takes the single-copy lock on save.db itself (creating it empty when absent).
    bool LockSave();
    // Opens and checks the file; on Verdict::Sound the store is ready to use.
    Verdict Connect(const std::filesystem::path& file);
    bool Initialise(bool onDisk);
    bool Prepare();
    void Disconnect();
    bool WriteInteger(std::string_view key, ValueType type, int64_t value);
    bool WriteBytes(std::string_view key, ValueType type, std::string_view bytes, bool asText);
    bool WriteDelete(std::string_view key);
    bool Apply(std::string_view key, const Pending& value);
    // Writes the value, or keeps it for later when SQLite refuses; true once committed.
    bool Store(std::string_view key, Pending value);
    // Writes everything waiting in one transaction, once more after freeing the log's space when
    // the disk was full; true when none is left.
    bool Retry();
    bool WriteWaiting();
    // Keeps why a write was refused.
    void NoteRefusal(int rc);
    void Refused(bool wasSaved);
    const Pending* Waiting(std::string_view key) const;
    bool Finish(sqlite3_stmt* statement, int rc, const char* what, std::string_view key);
    // The transaction every retry runs in, so writes held together are committed together.
    bool BeginWrite();
    bool EndWrite(bool apply);
    // Counts a write statement for the fault point.
    void CountWrite();
    // What a refused write means to the player, in a few words.
    std::string Describe(int rc) const;
    void Checkpoint(bool inCommit);
    static int OnWalCommit(void* store, sqlite3* db, const char* name, int pages);
    // Steps the select statement onto the key's row when it holds a value of the type; the caller
    // resets the statement.
    bool Find(std::string_view key, ValueType type) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _clear = nullptr;
    std::function<void(const std::string&)> _writeListener;
    std::function<void(const std::string&)> _failureListener;
    std::map<std::string, Pending, std::less<>> _pending;
    // The sets of the open exchange, committed with it.
    std::map<std::string, Pending, std::less<>> _staged;
    int _exchangeDepth = 0;
    // Keys changed by the transaction in progress: the write listener hears of them once it
    // commits.
    std::vector<std::string> _changed;
    bool _inTransaction = false;
    int _writes = 0;
    int _framesToRetry = 0;
    int _faultAt = 0;
    bool _clearPending = false;
    std::string _problem;
    bool _outOfSpace = false;
    // Why the last open failed, for Open's caller.
    std::string _openProblem;
    int _lockFd = -1;
    int _saveFd = -1;
    // Pages in the write-ahead log after the last commit.
    int _logPages = 0;
    std::filesystem::path _filePath;
    std::filesystem::path _movedAsidePath;
    std::string _recoveryNotice;
};

} // namespace Engine
