#pragma once

#include "engine/core/math.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

enum class TextAlign { Left, Center, Right };

// Rendered strings as textures, least recently used dropped first, plus the fonts they need.
//
// Textures are rendered white and tinted when drawn, so the key is text + size + weight (+ the
// alignment of multi-line text): a colour tween or a fade reuses the same picture. A hit neither
// allocates nor touches the font. Fonts are opened once per size and weight and kept.
class TextCache {
public:
    struct Entry {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
    };

    static constexpr size_t DEFAULT_CAPACITY = 256;
    static constexpr int MIN_SIZE_PX = 4;
    static constexpr int MAX_SIZE_PX = 256;

    // The renderer must outlive the cache. Font files default to the game's one font.
    explicit TextCache(SDL_Renderer* renderer, std::string regularFontPath = VALDRIN_FONT_PATH,
                       std::string boldFontPath = VALDRIN_FONT_BOLD_PATH);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The picture of a string, rendered on a miss. Null for empty text or when the font is missing.
    // Careful: the entry is only valid until the next Get (which may evict it).
    const Entry* Get(std::string_view text, int sizePx, bool bold, TextAlign align = TextAlign::Left);

    // Size in pixels of the string as Get would render it; '\n' starts a new line. Empty text is
    // 0 wide and one line high.
    Vec2 Measure(std::string_view text, int sizePx, bool bold);
    // Distance between the tops of two lines.
    int LineHeight(int sizePx, bool bold);

    // Null if the font file cannot be opened (reported once per file).
    TTF_Font* GetFont(int sizePx, bool bold);

    // Whether Get would hit, without touching the recency order.
    bool Contains(std::string_view text, int sizePx, bool bold, TextAlign align = TextAlign::Left) const;

    size_t Size() const { return _entries.size(); }
    size_t Capacity() const { return _capacity; }
    void SetCapacity(size_t capacity);
    // Drops every texture, e.g. after the renderer reports its textures lost.
    void Clear();

    static int ClampSize(int sizePx);

private:
    struct Key {
        std::string_view Text; // points into the owning node's string
        int Size;
        bool Bold;
        TextAlign Align;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<std::string_view>{}(k.Text);
            return h ^ (static_cast<size_t>(k.Size) * 0x9E3779B97F4A7C15ull + (k.Bold ? 0x51ED27u : 0u) +
                        static_cast<size_t>(k.Align) * 0x2545F491u);
        }
    };
    struct Node {
        std::string Text;
        int Size;
        bool Bold;
        TextAlign Align;
        Entry Picture;
    };

    void EvictTo(size_t count);
    // A null-terminated copy for SDL_ttf, kept in a reused buffer.
    const char* Terminated(std::string_view text);

    SDL_Renderer* _renderer;
    std::string _fontPaths[2];
    bool _fontReported[2] = {false, false};
    bool _ttfReady = false;
    std::unordered_map<int, TTF_Font*> _fonts[2];
    std::list<Node> _lru; // most recent first
    std::unordered_map<Key, std::list<Node>::iterator, KeyHash> _entries;
    size_t _capacity = DEFAULT_CAPACITY;
    std::string _scratch;
};

} // namespace Engine
