#pragma once

#include "engine/core/ref.hpp"
#include "game/foundation/singleton.hpp"

#include <string_view>

namespace Valdrin::UI {

class Popup;

// Opens and closes the popups of a scene and answers back, keeping PopupStack current. Popups
// are found by their scene object's name among every popup of the world, hidden ones included.
class ScreenTransition : public Utilities::Singleton<ScreenTransition> {
public:
    // Whether the device's back key (Escape on a desktop) acts as back. Set by the home screen,
    // cleared by the fight.
    static inline bool BackKeyEnabled = false;

    // While set, back does nothing.
    bool BackDisabled = false;

    // Shows the popup and records it on level 0; it becomes the current popup. A popup that is
    // already open is shown again but keeps its place.
    void OpenPopup(Popup& popup);
    // The first popup of the world with that object name; false (and a logged error) when none.
    bool OpenPopup(std::string_view name);
    // Forgets and hides the popup; no popup is current afterwards.
    void ClosePopup(Popup& popup);
    // Closes the newest open popup, if any.
    void Back();
    // Closes every open popup.
    void CloseAllPopups();
    Popup* CurrentPopup() const { return _current.Get(); }
    Popup* FindPopup(std::string_view name) const;

    // What the host calls when the back key goes down: back, when the flag allows it and the
    // scene has a facility.
    static void PressBackKey();

private:
    Engine::Ref<Popup> _current;
};

} // namespace Valdrin::UI
