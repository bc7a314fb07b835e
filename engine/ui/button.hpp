#pragma once

#include "engine/core/event.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/widget.hpp"

#include <functional>

namespace Engine {

// A pressable rounded button. It clicks when the pointer goes down and comes up over it while
// it is interactable; a release elsewhere, or a press that turned into a scroll, does nothing.
// Its label and icon are child objects, shrunk with it while held.
//
// Touch targets: a thumb needs about 9 mm, which is MIN_TOUCH_SIZE reference units on the
// 1920x1080 reference of a phone held sideways. Make buttons at least that big; a smaller one
// still catches presses over a MIN_TOUCH_SIZE square around its centre.
class Button : public Widget {
public:
    static constexpr float MIN_TOUCH_SIZE = 96;
    static constexpr float PRESSED_SCALE = 0.92f;

    Button();

    bool Interactable = true;
    Color Normal;
    Color Pressed;
    Color Disabled;
    Color Edge;
    float EdgeWidth = 3;
    float CornerRadius = 20;
    // Depth of the darker lip under the face, reference units; 0 for a flat button.
    float Lip = 6;

    // Raised on every click, after ClickSound.
    Event<> OnClick;
    // Set by the game to play its button sound.
    std::function<void()> ClickSound;

    bool IsHeld() const { return _held; }

    bool CatchesPointer() const override { return true; }
    UiRect HitRect(const UiRect& rect, float scale) const override;
    float VisualScale() const override;

    // What a release over it does; the canvas calls it, tests and keyboard shortcuts may too.
    void Click();

protected:
    void Paint(Canvas& canvas, const UiRect& rect, float scale) override;
    void OnPointerDown(Vec2 pixel) override;
    void OnPointerUp(Vec2 pixel, bool inside) override;
    void OnPointerCancel() override { _held = false; }
    void OnDisabled() override { _held = false; }

private:
    bool _held = false;
};

} // namespace Engine
