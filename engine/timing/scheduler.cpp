/*
 * Keeps delayed calls in one vector, counts them down in Update and runs each due action once.
 * Firing, cancelling or losing the owner only marks a call Done and sets _dirty; Compact erases
 * the marked ones. While _depth is above 0 that erasing waits, so an action may cancel or clear
 * calls without shifting the entries Update is walking.
 */
#include "engine/timing/scheduler.hpp"

#include <algorithm>

namespace Engine {

CallHandle Scheduler::After(float delay, std::function<void()> action, Binding owner, bool unscaled) {
    // Ids start at 1, so the 0 of an empty handle matches no call.
    _calls.push_back({++_nextId, delay, unscaled, false, false, std::move(owner), std::move(action)});
    return CallHandle{_nextId};
}

void Scheduler::Cancel(CallHandle& handle) {
    for (auto& c : _calls)
        if (c.Id == handle.Id && !c.Done) {
            c.Done = true;
            _dirty = true;
        }
    handle = {};
    Compact();
}

bool Scheduler::IsPending(CallHandle handle) const {
    for (const auto& c : _calls)
        if (c.Id == handle.Id) return !c.Done && !c.Owner.Ended();
    return false;
}

void Scheduler::PauseAll() {
    for (auto& c : _calls)
        if (!c.Done) c.Paused = true;
}

void Scheduler::ResumeAll() {
    for (auto& c : _calls) c.Paused = false;
}

void Scheduler::Update(float delta, float unscaledDelta) {
    ++_depth;
    // Calls added by an action land past this count and are left out of this pass, even with zero
    // delay.
    const size_t count = _calls.size();
    for (size_t i = 0; i < count; ++i) {
        Call& c = _calls[i];
        if (c.Done) continue;
        if (c.Owner.Ended()) {
            c.Done = true;
            _dirty = true;
            continue;
        }
        if (c.Paused) continue;
        c.Remaining -= c.Unscaled ? unscaledDelta : delta;
        // The tolerance absorbs float rounding: a call with 0.0000005 left fires now, not an
        // update later.
        if (c.Remaining > 1e-6f) continue;
        // Marked before the action runs, so the action already sees its own handle as no longer
        // pending.
        c.Done = true;
        _dirty = true;
        // Move the action out first: it may schedule more calls and grow the vector.
        auto action = std::move(c.Action);
        action();
    }
    --_depth;
    Compact();
}

size_t Scheduler::PendingCount() const {
    // Paused calls count, and so do those whose owner has ended until Update marks them, though
    // IsPending already denies these.
    return std::count_if(_calls.begin(), _calls.end(), [](const Call& c) { return !c.Done; });
}

void Scheduler::Clear() {
    for (auto& c : _calls) c.Done = true;
    _dirty = true;
    Compact();
}

void Scheduler::Compact() {
    if (_depth > 0 || !_dirty) return;
    std::erase_if(_calls, [](const Call& c) { return c.Done; });
    _dirty = false;
}

} // namespace Engine
