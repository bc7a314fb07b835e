#pragma once

namespace Engine {

// The size in pixels of what the game draws into: the window, or the offscreen picture.
struct Screen {
    static inline int Width = 1280;
    static inline int Height = 720;
};

} // namespace Engine
