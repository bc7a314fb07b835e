/*
 * Renders strings with SDL_ttf into textures and keeps them for reuse. Get looks up a key in a
 * hash map whose values point into a list ordered by recency; a hit moves its node to the front, a
 * miss renders the text, adds a node and evicts from the back. The map keys view the text stored
 * in the nodes, so map and list must change together. Fonts are cached apart, by weight and size,
 * and outlast Clear.
 */
#include "engine/render/text_cache.hpp"

#include <algorithm>

namespace Engine {

TextCache::TextCache(SDL_Renderer* renderer, std::string regularFontPath, std::string boldFontPath)
    : _renderer(renderer), _fontPaths{std::move(regularFontPath), std::move(boldFontPath)} {
    // SDL_ttf counts its initialisations, so every cache can hold one of its own.
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "TTF_Init failed: %s", SDL_GetError());
}

TextCache::~TextCache() {
    Clear();
    for (auto& fonts : _fonts) {
        for (auto& [size, font] : fonts) {
            if (font) TTF_CloseFont(font);
        }
        fonts.clear();
    }
    // Pairs with the successful TTF_Init, and comes after the fonts are closed because closing
    // them needs the library still running.
    if (_ttfReady) TTF_Quit();
}

int TextCache::ClampSize(int sizePx) {
    return std::clamp(sizePx, MIN_SIZE_PX, MAX_SIZE_PX);
}

TTF_Font* TextCache::GetFont(int sizePx, bool bold) {
    if (!_ttfReady) return nullptr;
    sizePx = ClampSize(sizePx);
    auto& fonts = _fonts[bold ? 1 : 0];
    auto it = fonts.find(sizePx);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(_fontPaths[bold ? 1 : 0].c_str(), sizePx);
    if (!font && !_fontReported[bold ? 1 : 0]) {
        _fontReported[bold ? 1 : 0] = true;
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "cannot open font %s: %s", _fontPaths[bold ? 1 : 0].c_str(),
                    SDL_GetError());
    }
    // A missing file stays missing: remember the failure instead of retrying every frame.
    fonts.emplace(sizePx, font);
    return font;
}

const char* TextCache::Terminated(std::string_view text) {
    // SDL_ttf wants a C string, and a string_view need not end in a null. The next call overwrites
    // the buffer, so the pointer must be used at once.
    _scratch.assign(text);
    return _scratch.c_str();
}

const TextCache::Entry* TextCache::Get(std::string_view text, int sizePx, bool bold, TextAlign align) {
    if (text.empty()) return nullptr;
    sizePx = ClampSize(sizePx);
    bool multiline = text.find('\n') != std::string_view::npos;
    // Alignment makes no difference to a single line, so it is normalised and left or centred
    // requests share one entry. Contains has to do the same to find it.
    if (!multiline) align = TextAlign::Left;

    auto found = _entries.find(Key{text, sizePx, bold, align});
    if (found != _entries.end()) {
        // Splicing relinks the node without moving it, so the iterator held in the map stays
        // valid.
        _lru.splice(_lru.begin(), _lru, found->second);
        return &found->second->Picture;
    }

    TTF_Font* font = GetFont(sizePx, bold);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiline) {
        // The alignment is state of the font, which other strings share, so it is set before each
        // multi-line render. The wrap width of 0 passed below breaks lines only at newlines.
        TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, Terminated(text), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, Terminated(text), white);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    Entry picture{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);

    _lru.push_front(Node{std::string(text), sizePx, bold, align, picture});
    Node& node = _lru.front();
    // The key must view the node's copy, since the caller's text may be gone later; list nodes do
    // not move, so the view holds.
    _entries.emplace(Key{node.Text, node.Size, node.Bold, node.Align}, _lru.begin());
    // The new node is at the front and the capacity is at least 1, so it survives this eviction.
    EvictTo(_capacity);
    return &node.Picture;
}

bool TextCache::Contains(std::string_view text, int sizePx, bool bold, TextAlign align) const {
    if (text.find('\n') == std::string_view::npos) align = TextAlign::Left;
    return _entries.contains(Key{text, ClampSize(sizePx), bold, align});
}

Vec2 TextCache::Measure(std::string_view text, int sizePx, bool bold) {
    sizePx = ClampSize(sizePx);
    bool multiline = text.find('\n') != std::string_view::npos;
    if (!text.empty()) {
        // Only a left-aligned picture is looked up; multi-line text cached with another alignment
        // is measured below. The recency order is left alone.
        auto found = _entries.find(Key{text, sizePx, bold, TextAlign::Left});
        if (found != _entries.end()) {
            const Entry& e = found->second->Picture;
            return {static_cast<float>(e.Width), static_cast<float>(e.Height)};
        }
    }
    TTF_Font* font = GetFont(sizePx, bold);
    if (!font) return {};
    if (!multiline) {
        int w = 0, h = TTF_FontHeight(font);
        if (!text.empty()) TTF_SizeUTF8(font, Terminated(text), &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    int widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, Terminated(line), &w, &h);
        widest = std::max(widest, w);
        ++lines;
        // The check follows the count, so a trailing newline adds an empty line: an "a" followed
        // by a newline measures two lines high.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

int TextCache::LineHeight(int sizePx, bool bold) {
    TTF_Font* font = GetFont(sizePx, bold);
    return font ? TTF_FontLineSkip(font) : 0;
}

void TextCache::EvictTo(size_t count) {
    while (_lru.size() > count) {
        Node& oldest = _lru.back();
        // The map entry goes first, because its key views the text that pop_back destroys.
        _entries.erase(Key{oldest.Text, oldest.Size, oldest.Bold, oldest.Align});
        if (oldest.Picture.Texture) SDL_DestroyTexture(oldest.Picture.Texture);
        _lru.pop_back();
    }
}

void TextCache::SetCapacity(size_t capacity) {
    _capacity = std::max<size_t>(capacity, 1);
    EvictTo(_capacity);
}

void TextCache::Clear() {
    EvictTo(0);
}

} // namespace Engine
