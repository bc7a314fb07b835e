/*
 * Opens and closes popups, found by object name or passed in directly, and keeps PopupStack in
 * step with what is on screen. Opening shows the popup and then registers it, and closing takes it
 * off the stack and then hides it, both under the object's name.
 */
#include "game/screens/screen_transition.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/popup_stack.hpp"

#include <string>

namespace Valdrin::UI {

Popup* ScreenTransition::FindPopup(std::string_view name) const {
    for (const auto& o : GetWorld().Objects()) {
        // Another object may share the name without being a popup, so the search goes on until one
        // has the component.
        if (o->IsDestroyed() || o->Name() != name) continue;
        if (Popup* p = o->GetComponent<Popup>()) return p;
    }
    return nullptr;
}

void ScreenTransition::OpenPopup(Popup& popup) {
    popup.Show();
    PopupStack::Instance().OnCreatUI(0, &popup, popup.Object().Name());
    _current = &popup;
}

bool ScreenTransition::OpenPopup(std::string_view name) {
    Popup* popup = FindPopup(name);
    if (!popup) {
        Logger::ExtendLog::LogError("No popup named " + std::string(name));
        return false;
    }
    OpenPopup(*popup);
    return true;
}

void ScreenTransition::ClosePopup(Popup& popup) {
    PopupStack::Instance().RemoveUI(popup.Object().Name(), &popup);
    popup.Hide();
    _current = nullptr;
}

void ScreenTransition::Back() {
    if (BackDisabled) return;
    // No menus or side menus here: when no popup was open, back has nothing else to undo.
    if (!PopupStack::Instance().CloseLastUI(0)) _current = PopupStack::Instance().GetLastUI(0);
}

void ScreenTransition::CloseAllPopups() {
    PopupStack::Instance().CloseAllStack();
    _current = nullptr;
}

void ScreenTransition::PressBackKey() {
    // The key can be pressed while no instance exists, so that is tested before Instance() is
    // used.
    if (BackKeyEnabled && HasInstance()) Instance().Back();
}

} // namespace Valdrin::UI
