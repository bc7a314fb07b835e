#include "engine/storage/save_store.hpp"

#include <sqlite3.h>

// Keeping the writes SQLite refuses: they wait in memory, read back as written, and are tried
// again at every later write and at the quiet moments.

namespace Engine {

const SaveStore::Pending* SaveStore::Waiting(std::string_view key) const {
    static const Pending CLEARED{true};
    if (_pending.empty() && !_clearPending) return nullptr;
    const auto it = _pending.find(key);
    if (it != _pending.end()) return &it->second;
    return _clearPending ? &CLEARED : nullptr;
}

bool SaveStore::Store(std::string_view key, Pending value) {
    if (HasUnsaved()) {
        // Whatever waited for this key is superseded; the rest is tried again with it.
        _pending.insert_or_assign(std::string(key), std::move(value));
        Retry();
        return !_pending.contains(key);
    }
    if (Apply(key, value)) return true;
    _pending.emplace(std::string(key), std::move(value));
    Refused(true);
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

bool SaveStore::Retry() {
    if (_clearPending) {
        if (!Finish(_clear, sqlite3_step(_clear), "cannot clear the save", {})) return false;
        _clearPending = false;
    }
    for (auto it = _pending.begin(); it != _pending.end();)
        it = Apply(it->first, it->second) ? _pending.erase(it) : std::next(it);
    if (HasUnsaved()) return false;
    _problem.clear();
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
    return true;
}

void SaveStore::Refused(bool wasSaved) {
    // While writes fail, each retry gives up at once rather than stalling a frame on a lock.
    sqlite3_busy_timeout(_db, 0);
    if (wasSaved && _failureListener) _failureListener(_problem);
}

bool SaveStore::Flush() {
    if (HasUnsaved()) {
        sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);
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
    _clearPending = true;
    if (Retry()) return true;
    Refused(wasSaved);
    return false;
}

void SaveStore::SetFailureListener(std::function<void(const std::string& why)> listener) {
    _failureListener = std::move(listener);
}

} // namespace Engine
