/*
 * Raises OnTap for a release inside while Interactable is set.
 */
#include "engine/ui/tap_area.hpp"

namespace Engine {

void TapArea::OnPointerUp(Vec2, bool inside) {
    if (inside && Interactable) OnTap.Invoke();
}

} // namespace Engine
