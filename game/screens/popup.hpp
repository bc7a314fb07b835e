#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/color.hpp"
#include "engine/timing/tween.hpp"
#include "engine/core/component.hpp"

namespace Engine {
class Panel;
class Widget;
} // namespace Engine

namespace Valdrin::UI {

// A popup of the screen-transition facility: the scene object it sits on is the popup, named
// after it, inactive while hidden. It grows in over a dimmed backdrop and shrinks away, on real
// time so a paused game still animates its menus.
class Popup : public Engine::Component {
public:
    static constexpr float SHOW_SECONDS = 0.28f;
    static constexpr float HIDING_TIME = 0.18f;
    static constexpr float BACKDROP_OPACITY = 0.55f;
    static constexpr float SMALLEST_SCALE = 0.7f;

    // The window that grows and shrinks, and the dimmer behind it; either may be missing.
    Engine::Ref<Engine::Widget> Body;
    Engine::Ref<Engine::Panel> Backdrop;
    float HidingTime = HIDING_TIME;

    // Activates the object and plays the show animation (again, when already shown).
    void Show();
    // Plays the hide animation and deactivates the object after HidingTime; nothing when hidden.
    void Hide();
    // Shown or on its way in; false from the moment Hide is called.
    bool IsVisible() const { return _visible; }

protected:
    void OnCreate() override;
    // Deactivated from outside (a tap area closing it directly) counts as hidden too.
    void OnDisabled() override;

private:
    void Apply(float shown);

    Engine::TweenHandle _anim;
    Engine::Color _backdropColor;
    bool _visible = false;
};

} // namespace Valdrin::UI
