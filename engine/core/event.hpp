#pragma once

#include "engine/core/binding.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>

namespace Engine {

// A class-wide multicast event. Handlers may subscribe or unsubscribe anyone (themselves
// included) while the event is being raised: a handler removed during a dispatch is not called
// afterwards, one added during a dispatch is first called by the next one. A deque keeps the
// running handler in place while others are appended.
//
// A subscription owned by a scene object or component ends by itself: the owner subscribes in
// one line and never unsubscribes by hand, and no handler ever reaches a destroyed owner (not
// even one destroyed earlier in the same dispatch).
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Ends when `owner` is destroyed.
    uint64_t Subscribe(const Lifetime* owner, Handler handler) {
        return Add(owner, Binding(owner), std::move(handler));
    }
    // Ends when `owner` stops being live (disabled, its object deactivated, or destroyed): for
    // subscriptions made in OnEnabled, so the next OnEnabled subscribes afresh, never twice. A
    // component that is not live has nothing to subscribe for: the subscription ends at once.
    uint64_t SubscribeWhileLive(const Component* owner, Handler handler) {
        return Add(owner, UseOf(*owner), std::move(handler));
    }
    // Any other owner (a tool's local, a test) lasts until Unsubscribe.
    uint64_t Subscribe(const void* owner, Handler handler) {
        return Add(owner, Binding(), std::move(handler));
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
        for (auto& e : _entries)
            Remove(e);
        Compact();
    }

    // An event without subscribers is skipped.
    void Invoke(Args... args) {
        if (_live == 0) return;
        ++_depth;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = _entries[i]; // a deque keeps it in place while handlers append
            if (e.Removed) continue;
            if (e.OwnerEnded()) {
                Remove(e);
                continue;
            }
            e.Fn(args...);
        }
        --_depth;
        Compact();
    }

    size_t SubscriberCount() const {
        return static_cast<size_t>(std::count_if(
            _entries.begin(), _entries.end(), [](const Entry& e) { return !e.Removed && !e.OwnerEnded(); }));
    }

private:
    struct Entry {
        const void* Owner;
        Handler Fn;
        uint64_t Id;
        Binding Life; // unbound for an owner that is not a scene object or component
        bool Removed;

        bool OwnerEnded() const { return Life.Ended(); }
    };

    uint64_t Add(const void* owner, Binding life, Handler handler) {
        // Drop the subscriptions whose owners ended, so an event that is rarely raised does not
        // collect them (and their tokens) over a long session.
        for (auto& e : _entries)
            if (!e.Removed && e.OwnerEnded()) Remove(e);
        Compact();
        _entries.push_back({owner, std::move(handler), ++_nextId, std::move(life), false});
        ++_live;
        return _nextId;
    }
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
