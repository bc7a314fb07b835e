/*
 * Computes a widget's pixel rectangle from its parent's and offers two presets for the fields that
 * go into it.
 */
#include "engine/ui/rect_transform.hpp"

namespace Engine {

// For anchors 0 and 1, a parent 200 wide, pivot 0.5 and a size delta of -20 at scale 2, w is 200 -
// 40 = 160 and px is 100, leaving 20 on each side.
UiRect RectTransform::Compute(const UiRect& parent, float scale) const {
    const float ax0 = parent.X + AnchorMin.x * parent.W;
    const float ay0 = parent.Y + AnchorMin.y * parent.H;
    const float ax1 = parent.X + AnchorMax.x * parent.W;
    const float ay1 = parent.Y + AnchorMax.y * parent.H;
    const float w = (ax1 - ax0) + SizeDelta.x * scale;
    const float h = (ay1 - ay0) + SizeDelta.y * scale;
    const float px = ax0 + (ax1 - ax0) * Pivot.x + AnchoredPosition.x * scale;
    const float py = ay0 + (ay1 - ay0) * Pivot.y + AnchoredPosition.y * scale;
    return {px - w * Pivot.x, py - h * Pivot.y, w, h};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    AnchorMin = AnchorMax = Pivot = anchor;
    AnchoredPosition = position;
    SizeDelta = size;
}

void RectTransform::Stretch(float margin) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    Pivot = {0.5f, 0.5f};
    AnchoredPosition = {};
    // Twice the margin, once for each side.
    SizeDelta = {-2 * margin, -2 * margin};
}

} // namespace Engine
