#pragma once

#include "engine/render/color.hpp"
#include "engine/ui/widget.hpp"

namespace Engine {

enum class FillMethod { Horizontal, Radial };

// A bar or a dial filled by an amount 0..1: health and boss bars (horizontal), cooldowns
// (radial, clockwise from the top). The track behind the fill is drawn when its alpha is above 0.
class FilledImage : public Widget {
public:
    FilledImage();

    FillMethod Method = FillMethod::Horizontal;
    Color Tint;
    Color Track;
    // Horizontal: fills from the right edge leftwards instead.
    bool FromRight = false;
    float CornerRadius = 10; // reference units, horizontal only
    // Radial: the hole in the middle as a fraction of the radius; 0 for a pie.
    float InnerFraction = 0;
    float StartDegrees = -90; // radial; 0 points right, growing clockwise

    float Amount() const { return _amount; }
    // Clamped to 0..1; NaN reads as 0.
    void SetAmount(float amount);

protected:
    void Paint(Canvas& canvas, const UiRect& rect, float scale) override;

private:
    float _amount = 1;
};

} // namespace Engine
