#pragma once

#include <cstdint>
#include <deque>
#include <functional>

namespace Engine {

// A class-wide multicast event. Handlers may subscribe or unsubscribe anyone (themselves
// included) while the event is being raised: a handler removed during a dispatch is not called
// afterwards, one added during a dispatch is first called by the next one. A deque keeps the
// running handler in place while others are appended.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // `owner` groups handlers so a component can remove all of its own with one call.
    uint64_t Subscribe(const void* owner, Handler handler) {
        _entries.push_back({owner, std::move(handler), ++_nextId, false});
        ++_live;
        return _nextId;
    }
    void Unsubscribe(const void* owner) {
        for (auto& e : _entries)
            if (e.Owner == owner) Remove(e);
        Compact();
    }
    void UnsubscribeId(uint64_t id) {
        for (auto& e : _entries)
            if (e.Id == id) Remove(e);
        Compact();
    }
    void Clear() {
        for (auto& e : _entries) Remove(e);
        Compact();
    }

    // An event without subscribers is skipped.
    void Invoke(Args... args) {
        if (_live == 0) return;
        ++_depth;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_entries[i].Removed) _entries[i].Fn(args...);
        }
        --_depth;
        Compact();
    }

    size_t SubscriberCount() const { return _live; }

private:
    struct Entry {
        const void* Owner;
        Handler Fn;
        uint64_t Id;
        bool Removed;
    };

    void Remove(Entry& e) {
        if (e.Removed) return;
        e.Removed = true;
        --_live;
        _dirty = true;
    }
    // Erasing while a dispatch runs would move the handler being executed.
    void Compact() {
        if (_depth > 0 || !_dirty) return;
        std::erase_if(_entries, [](const Entry& e) { return e.Removed; });
        _dirty = false;
    }

    std::deque<Entry> _entries;
    size_t _live = 0;
    uint64_t _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
