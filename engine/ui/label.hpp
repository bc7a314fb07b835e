#pragma once

#include "engine/render/color.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/ui/widget.hpp"

#include <string>
#include <vector>

namespace Engine {

enum class VerticalAlign { Top, Middle, Bottom };

// Text with inline colour markup and <br> (see markup.hpp), placed in its rectangle by the two
// alignments. With Wrap set, lines break between words to fit the rectangle's width (a single
// word wider than that overflows rather than being cut). Size in reference units.
class Label : public Widget {
public:
    // No label is drawn smaller than this many points (Screen::PixelsPerPoint), however small the
    // screen; 0: no floor. The program sets it from its data.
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

    std::vector<Line> _lines;
    // What _lines were built from; text is measured again only when one of these changes.
    std::string _builtText;
    Color _builtTint;
    int _builtPx = -1;
    bool _builtBold = false;
    float _builtWrap = -1;
};

} // namespace Engine
