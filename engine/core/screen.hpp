#pragma once

namespace Engine {

// Pixels from each edge of the screen that a notch, rounded corners or a system bar may cover.
struct ScreenInsets {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
};

// The size in pixels of what the game draws into: the window, or the offscreen picture.
struct Screen {
    static inline int Width = 1280;
    static inline int Height = 720;
    // Pixels per point: a page's device pixel ratio (as drawn, after its cap), a desktop's
    // drawable-to-window ratio. Points are what a finger's size is judged in.
    static inline float PixelsPerPoint = 1;
    // Where the interface must keep clear of; the world and backdrops still fill the screen.
    static inline ScreenInsets SafeArea;
};

} // namespace Engine
