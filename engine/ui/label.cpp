/*
 * Turns marked-up text into measured lines of coloured pieces, chooses a pixel size at which they
 * fit, and draws them. Paint calls Fit when the asked size, the rectangle's width or height, the
 * text, tint or boldness differs from the last build. Fit calls Rebuild, then repeats it at
 * smaller sizes until Fits accepts the lines or the least size is reached. They share _lines and
 * _builtPx, so measuring and drawing use the size last built, not the one asked for.
 */
#include "engine/ui/label.hpp"

#include "engine/core/screen.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/markup.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine {

Label::Label() {
    const Palette& pal = Palette::Default();
    Tint = pal.TextLight;
    ShadowColor = pal.Shadow;
}

void Label::Rebuild(Canvas& canvas, int px, float wrapWidth) {
    _builtText = Text;
    _builtTint = Tint;
    _builtPx = px;
    _builtBold = Bold;
    _lines.clear();
    auto width = [&](std::string_view s) { return s.empty() ? 0.0f : canvas.MeasureText(s, px, Bold).x; };

    for (const MarkupLine& source : ParseMarkup(Text, Tint)) {
        _lines.emplace_back();
        float x = 0;
        for (const MarkupRun& run : source.Runs) {
            const std::string_view text = run.Text;
            bool pieceOpen = false;
            size_t i = 0;
            while (i < text.size()) {
                // One word with the spaces after it.
                size_t wordEnd = Wrap ? text.find(' ', i) : text.size();
                if (wordEnd == std::string_view::npos) wordEnd = text.size();
                size_t next = text.find_first_not_of(' ', wordEnd);
                if (next == std::string_view::npos) next = text.size();
                const std::string_view token = text.substr(i, next - i);
                // The word is tested without its trailing spaces: at x 70 a word of 25 fits a
                // width of 100 even if its space passes the end. x > 0 keeps an overlong word from
                // leaving an empty line before it.
                if (Wrap && x > 0 && x + width(text.substr(i, wordEnd - i)) > wrapWidth) {
                    _lines.emplace_back();
                    x = 0;
                    pieceOpen = false;
                }
                if (pieceOpen)
                    _lines.back().Pieces.back().Text.append(token);
                else
                    _lines.back().Pieces.push_back({std::string(token), run.Tint, x});
                pieceOpen = true;
                x += width(token);
                i = next;
            }
        }
    }
    // Trailing spaces are left out of the width, or a wrapped line would be centred or
    // right-aligned too far left.
    for (Line& line : _lines) {
        if (line.Pieces.empty()) continue;
        const Piece& last = line.Pieces.back();
        std::string_view t = last.Text;
        while (!t.empty() && t.back() == ' ')
            t.remove_suffix(1);
        line.Width = last.X + width(t);
    }
}

int Label::FloorPx() {
    return MinTextPoints > 0 ? TextCache::ClampSize(static_cast<int>(std::lround(MinTextPoints * Screen::PixelsPerPoint)))
                             : 0;
}

bool Label::Fits(Canvas& canvas, const UiRect& r) const {
    // At 40 pixels the margins take 12 on each side, so a rectangle 300 wide leaves 276.
    const float room = r.W - 2 * FIT_MARGIN * static_cast<float>(_builtPx);
    for (const Line& line : _lines)
        if (line.Width > room) return false;
    if (_lines.size() < 2) return true;
    return static_cast<float>(canvas.LineHeight(_builtPx, Bold)) * static_cast<float>(_lines.size()) <= r.H;
}

void Label::Fit(Canvas& canvas, int px, const UiRect& r) {
    // Keeps the size before shrinking; Paint compares against it, so a shrunk label is not rebuilt
    // at every drawing.
    _builtAsked = px;
    _builtW = r.W;
    _builtH = r.H;
    const int least = std::max(FloorPx(), TextCache::ClampSize(static_cast<int>(std::lround(static_cast<float>(px) * FIT_LEAST))));
    // Wrapping breaks at the rectangle less the margins, so a fitting line never touches an end.
    auto wrapAt = [&](int size) { return Wrap ? std::max(1.0f, r.W - 2 * FIT_MARGIN * static_cast<float>(size)) : 0.0f; };
    Rebuild(canvas, px, wrapAt(px));
    while (_builtPx > least && !Fits(canvas, r)) {
        // Each step is at least one pixel smaller, so the loop ends: 40 goes to 36, 33, 30, 27,
        // 24, then 22 if that is the least.
        const int smaller = std::max(least, std::min(_builtPx - 1, static_cast<int>(static_cast<float>(_builtPx) * 0.92f)));
        Rebuild(canvas, smaller, wrapAt(smaller));
    }
}

void Label::Paint(Canvas& canvas, const UiRect& r, float scale) {
    const int asked = std::max(FloorPx(), TextCache::ClampSize(static_cast<int>(std::lround(SizePx * scale))));
    if (asked != _builtAsked || r.W != _builtW || r.H != _builtH || Bold != _builtBold ||
        !(Tint == _builtTint) || Text != _builtText)
        Fit(canvas, asked, r);
    const int px = _builtPx;

    const float lineHeight = static_cast<float>(canvas.LineHeight(px, Bold));
    const float total = lineHeight * static_cast<float>(_lines.size());
    float y = r.Y;
    if (Vertical == VerticalAlign::Middle) y += (r.H - total) / 2;
    if (Vertical == VerticalAlign::Bottom) y += r.H - total;
    const float alignFactor = Align == TextAlign::Left ? 0.0f : (Align == TextAlign::Center ? 0.5f : 1.0f);
    const Vec2 shadow = ShadowOffset * scale;

    for (const Line& line : _lines) {
        // A line wider than the rectangle gives a negative remainder: 260 centred in 200 starts 30
        // to the left and overflows both ends equally.
        const float x0 = std::round(r.X + (r.W - line.Width) * alignFactor);
        const float ly = std::round(y);
        for (const Piece& p : line.Pieces) {
            if (Shadow && ShadowColor.a > 0)
                canvas.DrawText(p.Text, x0 + p.X + shadow.x, ly + shadow.y, px,
                                ShadowColor.Faded(p.Tint.a / 255.0f), TextAlign::Left, Bold);
            canvas.DrawText(p.Text, x0 + p.X, ly, px, p.Tint, TextAlign::Left, Bold);
        }
        y += lineHeight;
    }
}

} // namespace Engine
