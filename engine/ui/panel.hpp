#pragma once

#include "engine/render/color.hpp"
#include "engine/ui/widget.hpp"

namespace Engine {

// A rounded rectangle with an optional edge and drop shadow. Sizes in reference units.
// Does not catch the pointer: a panel behind the arena leaves taps to the game (put a TapArea
// on it to block them).
class Panel : public Widget {
public:
    Panel();

    Color Fill;
    Color Edge;
    float EdgeWidth = 3;
    float CornerRadius = 18;
    bool Shadow = true;
    Color ShadowColor;
    Vec2 ShadowOffset{0, 6};

protected:
    void Paint(Canvas& canvas, const UiRect& rect, float scale) override;
};

} // namespace Engine
