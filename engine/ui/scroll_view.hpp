#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/widget.hpp"

namespace Engine {

class RectTransform;

// A viewport over content taller (or, when Horizontal, wider) than itself. The content is
// Content, or else the first child with a RectTransform; its laid-out height (width) is the
// content's extent, and its top (left edge) is pinned to the viewport's at position 0. Children
// are clipped to the viewport. Dragging scrolls one to one with the finger, clamped at both ends.
class ScrollView : public Widget {
public:
    Ref<RectTransform> Content;
    bool Horizontal = false;

    // 0 shows the top (left end) of the content, 1 the bottom (right end); always within 0..1
    // (NaN reads as 0).
    float NormalizedPosition() const { return _position; }
    void SetNormalizedPosition(float position);
    // Pixels the content is taller (wider) than the viewport, after the last layout (0 if it fits).
    float Overflow() const { return _overflow; }

    bool CatchesPointer() const override { return true; }
    bool TakesDrag() const override { return true; }
    bool ClipsChildren() const override { return true; }

protected:
    Vec2 ArrangeChild(const UiRect& self, const UiRect& child, SceneObject& childObject) override;
    void OnPointerDrag(Vec2 pixel, Vec2 delta) override;

private:
    bool IsContent(SceneObject& child);

    float _position = 0;
    float _overflow = 0;
};

} // namespace Engine
