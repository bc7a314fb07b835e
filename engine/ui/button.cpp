/*
 * Turns a press and release into a click and paints the button as a face above a darker lip. The
 * press sets _held, which picks the pressed colour, shrinks the visual scale, sinks the face and
 * lets the release click.
 */
#include "engine/ui/button.hpp"

#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"

#include <algorithm>

namespace Engine {

Button::Button() {
    const Palette& pal = Palette::Default();
    Normal = pal.Accent;
    Pressed = pal.Accent.Darker(0.15f);
    Disabled = Color{128, 122, 130};
    Edge = pal.Outline;
}

UiRect Button::HitRect(const UiRect& rect, float scale) const {
    return rect.AtLeast(MIN_TOUCH_SIZE * scale, MIN_TOUCH_SIZE * scale);
}

float Button::VisualScale() const {
    return Punch * (_held ? PRESSED_SCALE : 1.0f);
}

void Button::Click() {
    if (!Interactable) return;
    if (ClickSound) ClickSound();
    OnClick.Invoke();
}

void Button::OnPointerDown(Vec2) {
    // A press made while not interactable stays unheld, so enabling the button before the release
    // gives no click.
    _held = Interactable;
}

void Button::OnPointerUp(Vec2, bool inside) {
    const bool wasHeld = _held;
    // Cleared before Click, so the click handlers already find the button released.
    _held = false;
    if (wasHeld && inside) Click();
}

void Button::Paint(Canvas& canvas, const UiRect& r, float scale) {
    const Color face = !Interactable ? Disabled : (_held ? Pressed : Normal);
    const float radius = std::min(CornerRadius * scale, std::min(r.W, r.H) / 2);
    // Held, the face sinks onto its lip.
    const float lip = _held ? 0.0f : Lip * scale;
    // With height 60, Lip 6 and scale 1 the face is 54 high: it starts at r.Y when released and at
    // r.Y + 6 when held, exactly over the lip shape.
    const float faceH = std::max(0.0f, r.H - Lip * scale);
    const float faceY = r.Y + (Lip * scale - lip);
    if (Lip > 0) canvas.FillRoundedRect(r.X, r.Y + r.H - faceH, r.W, faceH, radius, face.Darker(0.35f));
    canvas.FillRoundedRect(r.X, faceY, r.W, faceH, radius, face);
    if (EdgeWidth > 0 && Edge.a > 0)
        canvas.OutlineRoundedRect(r.X, r.Y, r.W, r.H, radius, std::max(1.0f, EdgeWidth * scale), Edge);
}

} // namespace Engine
