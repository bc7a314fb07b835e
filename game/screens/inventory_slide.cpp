/*
 * Slides a rectangle between its hidden and shown x with a single tween, starting parked at
 * HiddenX.
 */
#include "game/screens/inventory_slide.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Valdrin::UI {

void InventorySlide::OnCreate() {
    _rect = GetComponent<Engine::RectTransform>();
    if (_rect) _rect->AnchoredPosition.x = HiddenX;
}

void InventorySlide::MoveIn() {
    // Set as the slide starts, so IsIn tells where the panel is heading, not that it has arrived.
    _in = true;
    SlideTo(ShownX);
}

void InventorySlide::MoveOut() {
    _in = false;
    SlideTo(HiddenX);
}

void InventorySlide::SlideTo(float x) {
    if (!_rect) return;
    // Two live tweens would fight over the same x.
    _slide.Kill();
    Engine::RectTransform* rect = _rect.Get();
    _slide = GetWorld()
                 .GetTweens()
                 .To([rect] { return rect->AnchoredPosition.x; }, [rect](float v) { rect->AnchoredPosition.x = v; }, x,
                     movementTime, rect)
                 .SetEase(ease);
}

} // namespace Valdrin::UI
