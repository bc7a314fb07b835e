#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace Valdrin::Utilities {

// Put next to a TapArea: a tap hides `popupOwner` directly, past the screen-transition facility
// (the popup stack is not told), and can run extra actions.
class TerminatePopup : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> popupOwner;
    // A tap only runs extendEvent and closes nothing.
    bool useExtendEventInstead = false;
    // After closing, also run extendEvent.
    bool includeExtendEvent = false;
    Engine::Event<> extendEvent;

    void ActionTerminate();

protected:
    void OnEnabled() override;
};

} // namespace Valdrin::Utilities
