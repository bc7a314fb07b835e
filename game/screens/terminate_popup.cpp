/*
 * Turns a tap into hiding the owner object, running the extra event, or both, as the two flags
 * decide.
 */
#include "game/screens/terminate_popup.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/tap_area.hpp"

namespace Valdrin::Utilities {

void TerminatePopup::OnEnabled() {
    if (auto* tap = GetComponent<Engine::TapArea>()) tap->OnTap.SubscribeWhileLive(this, [this] { ActionTerminate(); });
}

void TerminatePopup::ActionTerminate() {
    if (useExtendEventInstead) {
        extendEvent.Invoke();
        return;
    }
    Engine::SceneObject* owner = popupOwner.Get();
    // An owner already hidden ends here, so includeExtendEvent runs the event only after a real
    // closing.
    if (!owner || !owner->ActiveInHierarchy()) return;
    owner->SetActive(false);
    if (includeExtendEvent) extendEvent.Invoke();
}

} // namespace Valdrin::Utilities
