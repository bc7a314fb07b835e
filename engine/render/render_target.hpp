#pragma once

#include "engine/render/canvas.hpp"
#include "engine/render/color.hpp"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

struct WindowSettings {
    std::string Title = "Valdrin";
    int Width = 1280; // pixels
    int Height = 720; // pixels
    bool Resizable = true;
    bool VSync = true;
};

// Where frames go: a desktop window, or an offscreen picture that needs no video device (headless
// runs, screenshots, tests). Owns its window, surface and renderer, and the canvas that draws on
// them.
class RenderTarget {
public:
    // Null on failure; SDL_GetError() says why. Prefers an accelerated vsync renderer and falls back
    // to software.
    static std::unique_ptr<RenderTarget> OpenWindow(const WindowSettings& settings = {});
    // Null on failure; SDL_GetError() says why. Works without SDL_Init.
    static std::unique_ptr<RenderTarget> CreateOffscreen(int width, int height);

    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    Canvas& GetCanvas() { return *_canvas; }
    // Current output size in pixels (follows window resizes).
    int Width() const;
    int Height() const;

    void Present();
    // Writes what has been drawn since the last Present (or the last presented frame, offscreen).
    bool SavePng(const std::filesystem::path& path);
    // The pixel at (x, y) of what has been drawn; transparent black outside the target.
    Color ReadPixel(int x, int y);

    bool IsOffscreen() const { return _window == nullptr; }
    bool IsSoftware() const { return _software; }
    SDL_Window* Window() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    // The offscreen picture (null for a window); call GetCanvas().Flush() before reading it.
    SDL_Surface* Surface() const { return _surface; }

private:
    RenderTarget() = default;
    // The surface that SavePng writes: the offscreen one as is, or a copy read from the window.
    SDL_Surface* Snapshot(bool& owned);

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Canvas> _canvas;
    bool _software = false;
    bool _videoInit = false;
    bool _imageInit = false;
};

} // namespace Engine
