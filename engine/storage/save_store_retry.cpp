#include "engine/storage/save_store.hpp"

#include <sqlite3.h>

#include <csignal>

// Keeping the writes SQLite refuses and the sets of an open exchange: they wait in memory, read
// back as written, and are committed together in one transaction.

namespace Engine {

const SaveStore::Pending* SaveStore::Waiting(std::string_view key) const {
    static const Pending CLEARED{true};
    if (!_staged.empty()) {
        const auto it = _staged.find(key);
        if (it != _staged.end()) return &it->second;
    }
    if (_pending.empty() && !_clearPending) return nullptr;
    const auto it = _pending.find(key);
    if (it != _pending.end()) return &it->second;
    return _clearPending ? &CLEARED : nullptr;
}

bool SaveStore::Store(std::string_view key, Pending value) {
    if (_exchangeDepth > 0) {
        _staged.insert_or_assign(std::string(key), std::move(value));
        return true;
    }
    // Whatever waited for this key is superseded; the rest is tried again with it.
    const bool wasSaved = !HasUnsaved();
    _pending.insert_or_assign(std::string(key), std::move(value));
    if (Retry()) return true;
    Refused(wasSaved);
    return false;
}

void SaveStore::BeginExchange() {
    ++_exchangeDepth;
}

bool SaveStore::CommitExchange() {
    if (_exchangeDepth == 0 || --_exchangeDepth > 0 || _staged.empty()) return true;
    const bool wasSaved = !HasUnsaved();
    for (auto& [key, value] : _staged)
        _pending.insert_or_assign(key, std::move(value));
    _staged.clear();
    if (Retry()) return true;
    Refused(wasSaved);
    return false;
}

bool SaveStore::Apply(std::string_view key, const Pending& value) {
    if (value.Deleted) return WriteDelete(key);
    switch (value.Type) {
    case ValueType::String:
        return WriteBytes(key, value.Type, value.Bytes, false);
    case ValueType::Record:
        return WriteBytes(key, value.Type, value.Bytes, true);
    default:
        return WriteInteger(key, value.Type, value.Integer);
    }
}

void SaveStore::CountWrite() {
    if (_faultAt > 0 && ++_writes == _faultAt) std::raise(SIGKILL);
}

bool SaveStore::BeginWrite() {
    const int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        NoteRefusal(rc);
        return false;
    }
    _inTransaction = true;
    _changed.clear();
    return true;
}

bool SaveStore::EndWrite(bool apply) {
    const int rc = apply ? sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) : SQLITE_ERROR;
    _inTransaction = false;
    if (rc == SQLITE_OK) return true;
    if (apply) NoteRefusal(rc);
    // Some errors roll the transaction back by themselves; whatever is left of it goes too.
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    _changed.clear();
    return false;
}

bool SaveStore::Retry() {
    if (!HasUnsaved()) return true;
    if (WriteWaiting()) return true;
    if (!_outOfSpace) return false;
    // The log's own pages may be what fills the disk: folded back and cut, it frees them.
    Checkpoint(false);
    return WriteWaiting();
}

bool SaveStore::WriteWaiting() {
    _outOfSpace = false;
    if (!BeginWrite()) return false;
    bool written = true;
    if (_clearPending) {
        written = Finish(_clear, sqlite3_step(_clear), "cannot clear the save", {});
        CountWrite();
    }
    for (auto it = _pending.begin(); written && it != _pending.end(); ++it) {
        written = Apply(it->first, it->second);
        CountWrite();
    }
    if (!EndWrite(written)) return false;
    _pending.clear();
    _clearPending = false;
    _problem.clear();
    sqlite3_busy_timeout(_db, WRITE_BUSY_MS);
    // Told only now, with nothing waiting any more, so a listener may write the store itself.
    const std::vector<std::string> changed = std::move(_changed);
    _changed.clear();
    if (_writeListener)
        for (const std::string& key : changed)
            _writeListener(key);
    return true;
}

void SaveStore::Refused(bool wasSaved) {
    // While writes fail, each retry gives up at once rather than stalling a frame on a lock.
    sqlite3_busy_timeout(_db, 0);
    if (wasSaved && _failureListener) _failureListener(_problem);
}

void SaveStore::RetryOnFrame() {
    if (!HasUnsaved() || _exchangeDepth > 0 || --_framesToRetry > 0) return;
    _framesToRetry = RETRY_FRAMES;
    Retry();
}

bool SaveStore::Flush() {
    if (HasUnsaved()) {
        sqlite3_busy_timeout(_db, WRITE_BUSY_MS);
        if (!Retry()) {
            sqlite3_busy_timeout(_db, 0);
            return false;
        }
    }
    // One page is the log's restart itself: nothing was written since the last quiet moment.
    if (_logPages > 1) Checkpoint(false);
    return true;
}

bool SaveStore::Clear() {
    const bool wasSaved = !HasUnsaved();
    _pending.clear();
    _staged.clear();
    _clearPending = true;
    if (Retry()) return true;
    Refused(wasSaved);
    return false;
}

void SaveStore::SetFailureListener(std::function<void(const std::string& why)> listener) {
    _failureListener = std::move(listener);
}

} // namespace Engine
