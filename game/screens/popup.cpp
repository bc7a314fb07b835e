/*
 * Animates a popup through one number, 0 for hidden and 1 for fully shown, which Apply turns into
 * body scale and backdrop fade. Show and Hide run it in opposite directions on the same handle,
 * each stopping the former tween first so that two never compete.
 */
#include "game/screens/popup.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/panel.hpp"

#include <algorithm>

namespace Valdrin::UI {

void Popup::OnCreate() {
    // Remembered here because Apply overwrites Fill; fading an already faded colour would lose the
    // designed opacity.
    if (Backdrop) _backdropColor = Backdrop->Fill;
    _visible = Object().ActiveSelf();
    Apply(_visible ? 1.0f : 0.0f);
}

void Popup::OnDisabled() {
    _visible = false;
    _anim.Kill();
    Apply(0);
}

void Popup::Apply(float shown) {
    // Gives 0.7 at 0, 0.85 at 0.5 and 1 at 1. The OutBack ease overshoots 1, which lets the body
    // swell briefly, while the backdrop's share is clamped.
    if (Body) Body->Punch = SMALLEST_SCALE + (1 - SMALLEST_SCALE) * shown;
    if (Backdrop) Backdrop->Fill = _backdropColor.Faded(std::clamp(shown, 0.0f, 1.0f));
}

void Popup::Show() {
    _anim.Kill();
    _visible = true;
    Object().SetActive(true);
    if (Engine::Trace::On()) Engine::Trace::Emit("popup_open", {{"name", Object().Name()}});
    Apply(0);
    _anim = GetWorld()
                .GetTweens()
                .Value(0, 1, SHOW_SECONDS, [this](float v) { Apply(v); }, this)
                .SetEase(Engine::Ease::OutBack)
                .SetUnscaled();
}

void Popup::Hide() {
    if (!_visible) return;
    _visible = false;
    _anim.Kill();
    if (Engine::Trace::On()) Engine::Trace::Emit("popup_close", {{"name", Object().Name()}});
    _anim = GetWorld()
                .GetTweens()
                .Value(1, 0, HidingTime, [this](float v) { Apply(v); }, this)
                .SetEase(Engine::Ease::InQuad)
                .SetUnscaled()
                .OnComplete([this] { Object().SetActive(false); });
}

} // namespace Valdrin::UI
