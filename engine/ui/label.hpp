#pragma once

#include "engine/render/color.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/ui/widget.hpp"

#include <string>
#include <vector>

namespace Engine {

enum class VerticalAlign { Top, Middle, Bottom };

// Text with inline colour markup and <br> (see markup.hpp), placed in its rectangle by the two
// alignments. With Wrap set, lines break between words to fit the rectangle's width. Size in
// reference units. Text that does not fit is drawn smaller, down to FIT_LEAST of its size: no line
// comes nearer than FIT_MARGIN of the size to either end of the rectangle, and text of several
// lines (wrapped or broken) stays within its height; what still does not fit then overflows.
class Label : public Widget {
public:
    static constexpr float FIT_LEAST = 0.55f;
    static constexpr float FIT_MARGIN = 0.3f;
    // No label is drawn smaller than this many points (Screen::PixelsPerPoint), however small the
    // screen and whatever it must fit; 0: no floor. The program sets it from its data.
    static inline float MinTextPoints = 0;

    Label();

    std::string Text;
    int SizePx = 36;
    Color Tint;
    TextAlign Align = TextAlign::Center;
    VerticalAlign Vertical = VerticalAlign::Middle;
    bool Wrap = false;
    bool Bold = false;
    bool Shadow = true;
    Color ShadowColor;
    Vec2 ShadowOffset{0, 3};

    // Lines of the last drawing (after wrapping), for tests and layout of neighbours.
    int LineCount() const { return static_cast<int>(_lines.size()); }
    // The size in pixels the last drawing used, after any shrinking to fit.
    int DrawnPx() const { return _builtPx; }

protected:
    void Paint(Canvas& canvas, const UiRect& rect, float scale) override;

private:
    struct Piece {
        std::string Text;
        Color Tint;
        float X;
    };
    struct Line {
        std::vector<Piece> Pieces;
        float Width = 0;
    };

    void Rebuild(Canvas& canvas, int px, float wrapWidth);
    // Rebuilds at `px`, then smaller while the lines do not fit `rect`.
    void Fit(Canvas& canvas, int px, const UiRect& rect);
    bool Fits(Canvas& canvas, const UiRect& rect) const;
    // The text floor in pixels on this screen (0: none).
    static int FloorPx();

    std::vector<Line> _lines;
    // What _lines were built from; text is measured again only when one of these changes.
    std::string _builtText;
    Color _builtTint;
    int _builtPx = -1;
    int _builtAsked = -1; // the size asked for, before fitting
    float _builtW = -1, _builtH = -1;
    bool _builtBold = false;
};

} // namespace Engine
