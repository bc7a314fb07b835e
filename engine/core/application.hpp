#pragma once

#include <string>

namespace Engine {

// Process-wide settings the host program reads: the game sets them, the window loop obeys.
struct Application {
    static inline int TargetFrameRate = 60;
    // What the host knows of how long the save lasts (a page: whether the browser agreed to keep
    // its storage), for the settings; empty where nothing needs saying.
    static inline std::string StorageNote;
    static const char* Version() { return VALDRIN_VERSION; }
};

} // namespace Engine
