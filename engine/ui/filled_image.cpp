/*
 * Draws a track and, over it, a tinted part sized by _amount, as a ring or pie in radial mode and
 * otherwise as a bar. SetAmount keeps _amount within 0..1, so Paint uses it directly as a fraction
 * of the sweep or width.
 */
#include "engine/ui/filled_image.hpp"

#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

FilledImage::FilledImage() {
    const Palette& pal = Palette::Default();
    Tint = pal.Success;
    Track = pal.Outline.WithOpacity(0.6f);
}

void FilledImage::SetAmount(float amount) {
    // NaN is tested separately because every ordered comparison with it is false, so a clamp
    // cannot be relied on to catch it.
    _amount = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

void FilledImage::Paint(Canvas& canvas, const UiRect& r, float scale) {
    if (Method == FillMethod::Radial) {
        const Vec2 c = r.Center();
        const float outer = std::min(r.W, r.H) / 2;
        const float inner = outer * Clamp01(InnerFraction);
        if (Track.a > 0) canvas.FillArc(c, inner, outer, 0, 360, Track);
        // An amount of 0.25 sweeps 90 degrees, from the top to the right with the default start.
        if (_amount > 0) canvas.FillArc(c, inner, outer, StartDegrees, 360 * _amount, Tint);
        return;
    }
    const float radius = std::min(CornerRadius * scale, std::min(r.W, r.H) / 2);
    if (Track.a > 0) canvas.FillRoundedRect(r.X, r.Y, r.W, r.H, radius, Track);
    if (_amount <= 0) return;
    // The full-size shape cut by a clip keeps the rounded ends of a nearly full bar right and
    // gives a partly filled bar a straight leading edge.
    const float w = r.W * _amount;
    const float x = FromRight ? r.Right() - w : r.X;
    // The clip takes whole pixels, so its edges round outwards: x 10.4 with w 20.3 gives 10 to 31,
    // keeping partly covered edge pixels.
    const int x0 = static_cast<int>(std::floor(x));
    const int x1 = static_cast<int>(std::ceil(x + w));
    const int y0 = static_cast<int>(std::floor(r.Y));
    const int y1 = static_cast<int>(std::ceil(r.Bottom()));
    canvas.PushClip(x0, y0, x1 - x0, y1 - y0);
    canvas.FillRoundedRect(r.X, r.Y, r.W, r.H, radius, Tint);
    canvas.PopClip();
}

} // namespace Engine
