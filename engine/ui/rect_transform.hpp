#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace Engine {

class UiCanvas;

// Where a widget sits inside its parent's rectangle. Anchors and pivot are fractions of the
// parent (0,0 top-left, 1,1 bottom-right, y down like the screen); position and size delta are
// in reference-resolution units, multiplied by the canvas scale. With both anchors equal the
// size delta is the size; with them apart the widget stretches and the delta adds to (or, when
// negative, takes from) the stretched size.
class RectTransform : public Component {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 AnchoredPosition;    // reference units, from the anchor point to the pivot
    Vec2 SizeDelta{100, 100}; // reference units

    UiRect Compute(const UiRect& parent, float scale) const;
    // The pixel rectangle of the last layout of its canvas (before any press or punch scaling).
    const UiRect& ScreenRect() const { return _rect; }

    // Fixed size at one anchor point of the parent, the pivot on the same point (a corner button).
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    // Stretched over the parent with a margin in reference units on every side.
    void Stretch(float margin = 0);

private:
    friend class UiCanvas;
    UiRect _rect;
};

} // namespace Engine
