#pragma once

#include "engine/core/binding.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

struct TimerHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

struct IntervalTimerDef {
    float InitialDelay = 0; // seconds before the first tick
    float Period = 1;       // seconds between ticks
    int TickLimit = -1;     // ticks before the timer completes; -1 = never
    bool Unscaled = false;  // counts real time, so it runs on while the game is paused
    std::function<void(int tick)> OnTick; // tick counts from 1
    std::function<void()> OnComplete;     // after the last tick of a limited timer
    Binding Owner;                        // the timer stops silently when this ends
};

// Interval timers: tick after an initial delay and then every period, up to a tick limit.
class IntervalTimers {
public:
    TimerHandle Start(IntervalTimerDef def);
    void Stop(TimerHandle& handle);
    bool IsRunning(TimerHandle handle) const;
    void Update(float delta, float unscaledDelta);
    void Clear();

private:
    struct Timer {
        uint64_t Id;
        IntervalTimerDef Def;
        double Elapsed;
        double NextTick;
        int Ticks;
        bool Done;
    };
    void Compact();

    std::vector<Timer> _timers;
    uint64_t _nextId = 0;
    int _depth = 0;
    bool _dirty = false;
};

} // namespace Engine
