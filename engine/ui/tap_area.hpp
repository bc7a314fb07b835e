#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/widget.hpp"

namespace Engine {

// An invisible rectangle that catches taps: closes a popup when its backdrop is tapped, or
// keeps taps on a panel from reaching the game.
class TapArea : public Widget {
public:
    bool Interactable = true;
    // Raised on a press and release inside it.
    Event<> OnTap;

    bool CatchesPointer() const override { return true; }

protected:
    void OnPointerUp(Vec2 pixel, bool inside) override;
};

} // namespace Engine
