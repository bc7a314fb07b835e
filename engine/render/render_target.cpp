/*
 * Builds the SDL objects behind a frame, presents what was drawn and reads it back. Both factories
 * fill a fresh target step by step and return null at the first failure; the destructor then
 * releases just the parts that were set, so a half-built target needs no cleanup of its own.
 * Present and Snapshot flush the canvas first, so drawing it still holds back reaches the renderer
 * in time. SavePng writes whatever Snapshot hands it, and frees that only when told it owns it.
 */
#include "engine/render/render_target.hpp"

#include <SDL_image.h>

namespace Engine {

namespace {

// IMG_Quit is not counted the way TTF_Quit is, so the targets count for it.
int g_imageUsers = 0;

// With two targets the count goes 0, 1, 2 and back: the first one starts SDL_image and the last
// one released quits it. Each call needs exactly one ReleaseImage, which _imageInit keeps track
// of.
void AcquireImage() {
    if (g_imageUsers++ == 0) IMG_Init(IMG_INIT_PNG);
}

void ReleaseImage() {
    if (--g_imageUsers == 0) IMG_Quit();
}

} // namespace

std::unique_ptr<RenderTarget> RenderTarget::OpenWindow(const WindowSettings& settings) {
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    // Set only after success, so a target whose init failed does not quit a subsystem it never
    // acquired.
    target->_videoInit = true;
    // High density: drawn at the screen's own pixels (a page's capped device pixel ratio); the
    // window's size and its pointer positions stay in points.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (settings.Resizable ? SDL_WINDOW_RESIZABLE : 0);
    target->_window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.Width, settings.Height, flags);
    if (!target->_window) return nullptr;
    Uint32 accelerated = SDL_RENDERER_ACCELERATED | (settings.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
    target->_renderer = SDL_CreateRenderer(target->_window, -1, accelerated);
    if (!target->_renderer) {
        target->_renderer = SDL_CreateRenderer(target->_window, -1, SDL_RENDERER_SOFTWARE);
        // Stands if the query below fails; otherwise the renderer's own flags decide, since they
        // tell what was really created.
        target->_software = true;
    }
    if (!target->_renderer) return nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(target->_renderer, &info) == 0) {
        target->_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    AcquireImage();
    target->_imageInit = true;
    target->_canvas = std::make_unique<Canvas>(target->_renderer);
    return target;
}

std::unique_ptr<RenderTarget> RenderTarget::CreateOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        // Set by hand because no SDL call has failed here, and callers read the reason from
        // SDL_GetError().
        SDL_SetError("offscreen size must be positive, got %dx%d", width, height);
        return nullptr;
    }
    std::unique_ptr<RenderTarget> target(new RenderTarget());
    target->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target->_surface) return nullptr;
    // This renderer draws straight into _surface, so the surface must outlive it and Snapshot can
    // return it without a copy.
    target->_renderer = SDL_CreateSoftwareRenderer(target->_surface);
    if (!target->_renderer) return nullptr;
    target->_software = true;
    AcquireImage();
    target->_imageInit = true;
    target->_canvas = std::make_unique<Canvas>(target->_renderer);
    return target;
}

RenderTarget::~RenderTarget() {
    // Careful: the canvas holds textures of the renderer, so it goes first.
    _canvas.reset();
    // The renderer goes before the surface or window it draws on, and the video subsystem after
    // the window.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_imageInit) ReleaseImage();
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int RenderTarget::Width() const {
    // Stays 0 if the query fails, and ReadPixel then refuses every position.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int RenderTarget::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void RenderTarget::Present() {
    _canvas->Flush();
    SDL_RenderPresent(_renderer);
}

SDL_Surface* RenderTarget::Snapshot(bool& owned) {
    _canvas->Flush();
    if (_surface) {
        // Still the target's own surface: the caller must not free it.
        owned = false;
        return _surface;
    }
    owned = true;
    int w = Width(), h = Height();
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) != 0) {
        SDL_FreeSurface(copy);
        return nullptr;
    }
    return copy;
}

bool RenderTarget::SavePng(const std::filesystem::path& path) {
    bool owned = false;
    SDL_Surface* surface = Snapshot(owned);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (owned) SDL_FreeSurface(surface);
    return ok;
}

Color RenderTarget::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color{0, 0, 0, 0};
    Uint32 pixel = 0;
    SDL_Rect rect{x, y, 1, 1};
    // The last argument is the row pitch: one pixel of 4 bytes.
    if (SDL_RenderReadPixels(_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
        return Color{0, 0, 0, 0};
    // Alpha is in the top byte, and each cast keeps the low 8 bits: 0xFF102030 gives red 0x10,
    // green 0x20, blue 0x30, alpha 0xFF.
    return Color{static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                 static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 24)};
}

} // namespace Engine
