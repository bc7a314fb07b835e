#pragma once

#include <cstdint>

namespace Engine {

// Game time, unscaled time and the time scale of one world. Game time = unscaled time x time
// scale: at scale 0 game time, the physics steps and everything scaled stand still.
class Clock {
public:
    static constexpr float FIXED_STEP = 0.02f;
    // More steps than this in one frame means the machine stalled; the backlog is dropped
    // rather than replayed, so a hitch never turns into a burst of fast-forward.
    static constexpr int MAX_STEPS_PER_FRAME = 5;
    // A frame longer than this (a debugger stop, a dragged window) counts as this long.
    static constexpr float MAX_FRAME_DELTA = 0.25f;

    double GameTime() const { return _gameTime; }
    double UnscaledTime() const { return _unscaledTime; }
    float DeltaTime() const { return _delta; }
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return _frame; }
    // How far game time has run past the last fixed step, as a fraction of a step: drawing
    // interpolates physics poses by it.
    float FixedAlpha() const { return _accumulator / FIXED_STEP; }

    void BeginFrame(float unscaledDelta);
    // Number of fixed steps this frame should run (0 to MAX_STEPS_PER_FRAME).
    int TakeFixedSteps();
    void EndFrame() { ++_frame; }

private:
    double _gameTime = 0;
    double _unscaledTime = 0;
    float _delta = 0;
    float _unscaledDelta = 0;
    float _timeScale = 1;
    float _accumulator = 0;
    uint64_t _frame = 0;
};

} // namespace Engine
