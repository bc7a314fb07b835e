#pragma once

#include "engine/core/binding.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

struct CallHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

// The delayed-call scheduler: calls an action after a delay of game time (or real time).
class Scheduler {
public:
    // `owner`, when given, binds the call to a scene object or component (or to one use of a
    // component, UseOf): the call is dropped if that ends before it is due.
    CallHandle After(float delay, std::function<void()> action, Binding owner = {}, bool unscaled = false);
    CallHandle AfterUnscaled(float delay, std::function<void()> action, Binding owner = {}) {
        return After(delay, std::move(action), owner, true);
    }
    // Cancelling an empty, fired or already cancelled handle does nothing.
    void Cancel(CallHandle& handle);
    bool IsPending(CallHandle handle) const;

    // Freezes the calls pending at this moment; calls made afterwards run normally.
    void PauseAll();
    // Releases every frozen call, which then runs out the rest of its delay.
    void ResumeAll();

    void Update(float delta, float unscaledDelta);
    size_t PendingCount() const;
    void Clear();

private:
    struct Call {
        uint64_t Id;
        float Remaining;
        bool Unscaled;
        bool Paused;
        bool Done;
        Binding Owner;
        std::function<void()> Action;
    };
    void Compact();

    std::vector<Call> _calls;
    uint64_t _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
