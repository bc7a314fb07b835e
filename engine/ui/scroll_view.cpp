/*
 * Places one content child inside a viewport and turns drags into a scroll position from 0 to 1.
 * ArrangeChild measures the overflow that OnPointerDrag divides by, so a layout must have run
 * before a drag can scroll.
 */
#include "engine/ui/scroll_view.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

void ScrollView::SetNormalizedPosition(float position) {
    _position = std::isnan(position) ? 0.0f : Clamp01(position);
}

bool ScrollView::IsContent(SceneObject& child) {
    if (Content) return &Content->Object() == &child;
    for (Transform* t : GetTransform().Children()) {
        SceneObject& o = t->Object();
        if (!o.IsDestroyed() && o.GetComponent<RectTransform>()) return &o == &child;
    }
    return false;
}

Vec2 ScrollView::ArrangeChild(const UiRect& self, const UiRect& child, SceneObject& childObject) {
    if (!IsContent(childObject)) return {};
    if (Horizontal) {
        _overflow = std::max(0.0f, child.W - self.W);
        return {self.X - child.X - _position * _overflow, 0};
    }
    _overflow = std::max(0.0f, child.H - self.H);
    // The difference of the two Y values pins the tops together; at position 0.5 with an overflow
    // of 400 the content moves up a further 200.
    return {0, self.Y - child.Y - _position * _overflow};
}

void ScrollView::OnPointerDrag(Vec2, Vec2 delta) {
    // Content follows the finger: dragging up (left) shows what is further down (right).
    if (_overflow <= 0) {
        _position = 0;
        return;
    }
    // Dividing by the overflow keeps content and finger together: 40 pixels up with an overflow of
    // 400 adds 0.1.
    SetNormalizedPosition(_position - (Horizontal ? delta.x : delta.y) / _overflow);
}

} // namespace Engine
