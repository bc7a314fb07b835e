#pragma once

namespace Engine {

// Process-wide settings the host program reads: the game sets them, the window loop obeys.
struct Application {
    static inline int TargetFrameRate = 60;
    static const char* Version() { return VALDRIN_VERSION; }
};

} // namespace Engine
