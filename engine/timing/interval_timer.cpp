/*
 * Adds up elapsed time per timer and calls the handlers for each tick that has come due. Stop,
 * Clear and Update only mark timers as done; Compact erases them once no Update is running, so
 * indexes stay valid when a handler stops timers in the middle of a pass.
 */
#include "engine/timing/interval_timer.hpp"

#include <algorithm>

namespace Engine {

TimerHandle IntervalTimers::Start(IntervalTimerDef def) {
    double first = def.InitialDelay;
    // With a period of 0 an unlimited timer would never leave the catch-up loop in Update.
    if (def.Period <= 0) def.Period = 1e-3f;
    _timers.push_back({++_nextId, std::move(def), 0.0, first, 0, false});
    return TimerHandle{_nextId};
}

void IntervalTimers::Stop(TimerHandle& handle) {
    for (auto& t : _timers)
        if (t.Id == handle.Id && !t.Done) {
            t.Done = true;
            _dirty = true;
        }
    handle = {};
    Compact();
}

bool IntervalTimers::IsRunning(TimerHandle handle) const {
    for (const auto& t : _timers)
        if (t.Id == handle.Id) return !t.Done;
    return false;
}

void IntervalTimers::Update(float delta, float unscaledDelta) {
    ++_depth;
    // Timers started by a handler lie past this count and are first advanced by the next Update.
    const size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        if (_timers[i].Done) continue;
        if (_timers[i].Def.Owner.Ended()) {
            _timers[i].Done = true;
            _dirty = true;
            continue;
        }
        _timers[i].Elapsed += _timers[i].Def.Unscaled ? unscaledDelta : delta;
        // Index access throughout: a tick handler may start timers and grow the vector.
        while (!_timers[i].Done && _timers[i].Elapsed + 1e-6 >= _timers[i].NextTick) {
            int tick = ++_timers[i].Ticks;
            // Counting from the due time keeps the beat: with no initial delay, period 0.5 and a
            // delta of 1.2 give ticks for 0, 0.5 and 1, and the next is due at 1.5.
            _timers[i].NextTick += _timers[i].Def.Period;
            if (_timers[i].Def.OnTick) _timers[i].Def.OnTick(tick);
            if (_timers[i].Done) break; // stopped by its own tick
            if (_timers[i].Def.TickLimit >= 0 && _timers[i].Ticks >= _timers[i].Def.TickLimit) {
                _timers[i].Done = true;
                _dirty = true;
                // Moved out first, so the running callback survives the vector growing under it.
                auto complete = std::move(_timers[i].Def.OnComplete);
                if (complete) complete();
            }
        }
    }
    --_depth;
    Compact();
}

void IntervalTimers::Clear() {
    for (auto& t : _timers) t.Done = true;
    _dirty = true;
    Compact();
}

void IntervalTimers::Compact() {
    if (_depth > 0 || !_dirty) return;
    std::erase_if(_timers, [](const Timer& t) { return t.Done; });
    _dirty = false;
}

} // namespace Engine
