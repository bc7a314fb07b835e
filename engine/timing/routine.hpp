#pragma once

#include "engine/core/compat.hpp"
#include "engine/core/component.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace Engine {

class Clock;

// A timed routine: a coroutine hosted by a component. Write it as a member function returning
// Routine and `co_await` one of the waits below. It runs synchronously up to its first wait.
//
//   Routine Blink() { while (true) { Toggle(); co_await Wait(0.5f); } }
//   StartRoutine(Blink());
class Routine {
public:
    struct promise_type {
        enum class WaitKind { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, While };
        WaitKind Kind = WaitKind::None;
        double Until = 0;
        uint64_t SuspendedFrame = 0;
        std::function<bool()> Condition;

        // Routine frames come from a free list, so starting one in a running fight (every shot,
        // every death) allocates nothing once the list has grown. Main thread only.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        Compat::suspend_never initial_suspend() noexcept { return {}; }
        Compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = Compat::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

namespace Detail {
struct RoutineWait {
    Routine::promise_type::WaitKind Kind;
    float Seconds = 0;
    std::function<bool()> Condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace Detail

// Waits this many seconds of game time (stands still at time scale 0).
inline Detail::RoutineWait Wait(float seconds) {
    return {Routine::promise_type::WaitKind::Seconds, seconds, {}};
}
// Waits this many real seconds, whatever the time scale.
inline Detail::RoutineWait WaitUnscaled(float seconds) {
    return {Routine::promise_type::WaitKind::UnscaledSeconds, seconds, {}};
}
inline Detail::RoutineWait NextFrame() { return {Routine::promise_type::WaitKind::NextFrame, 0, {}}; }
// Resumes after the late updates of this frame.
inline Detail::RoutineWait EndOfFrame() { return {Routine::promise_type::WaitKind::EndOfFrame, 0, {}}; }
// Waits while the condition holds; checked once per frame.
inline Detail::RoutineWait WaitWhile(std::function<bool()> condition) {
    return {Routine::promise_type::WaitKind::While, 0, std::move(condition)};
}

// Runs the routines of one world.
class RoutineRunner {
public:
    explicit RoutineRunner(const Clock& clock) : _clock(clock) {}
    ~RoutineRunner();

    RoutineId Start(Component& host, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& host);
    // The normal pass, after the frame updates; `endOfFrame` runs the routines waiting for the
    // end of the frame.
    void Update(bool endOfFrame);
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        uint64_t Id;
        const Component* Host;
        Ref<Component> HostRef;
        Routine::Handle H;
        bool Stopped;
    };
    bool Ready(const Entry& e, bool endOfFrame) const;
    void Compact();

    const Clock& _clock;
    std::vector<Entry> _entries;
    uint64_t _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
