#include "engine/timing/clock.hpp"

namespace Engine {

void Clock::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    if (unscaledDelta > MAX_FRAME_DELTA) unscaledDelta = MAX_FRAME_DELTA;
    _unscaledDelta = unscaledDelta;
    _delta = unscaledDelta * _timeScale;
    _unscaledTime += _unscaledDelta;
    _gameTime += _delta;
    _accumulator += _delta;
}

int Clock::TakeFixedSteps() {
    int steps = 0;
    // A small epsilon keeps 60 Hz frames from losing a step to rounding every few frames.
    while (_accumulator + 1e-6f >= FIXED_STEP && steps < MAX_STEPS_PER_FRAME) {
        _accumulator -= FIXED_STEP;
        ++steps;
    }
    if (_accumulator >= FIXED_STEP) _accumulator = 0;
    if (_accumulator < 0) _accumulator = 0;
    return steps;
}

} // namespace Engine
