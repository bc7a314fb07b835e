#pragma once

namespace Engine {

// Process-wide settings the host program reads: the game sets them, the window loop obeys.
struct Application {
    static inline int TargetFrameRate = 60;
    // Only the first finger is tracked when off.
    static inline bool MultiTouch = true;
    // The engine's own diagnostic output.
    static inline bool EngineLog = true;
    static const char* Version() { return VALDRIN_VERSION; }
};

} // namespace Engine
