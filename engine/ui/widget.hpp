#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace Engine {

class Canvas;
class SceneObject;
class UiCanvas;

// Base of everything a UiCanvas draws and routes the pointer to. A widget lives on a child
// object of the canvas (at any depth) next to that object's RectTransform; several widgets on
// one object draw in the order they were added. The canvas calls the hooks below; widgets never
// read the pointer themselves.
class Widget : public Component {
public:
    Widget() : Component(WidgetKind{}) {}

    // Scales the drawing of this widget's object and everything under it about its centre, for
    // punch animations (tween it); hit-testing keeps the unscaled rectangle.
    float Punch = 1;

    // Whether a press on it is caught: the interface takes the pointer from the game.
    virtual bool CatchesPointer() const { return false; }
    // Whether it scrolls when the pointer is dragged over it (a press on a child button becomes
    // a drag of the nearest such ancestor once the pointer moved far enough).
    virtual bool TakesDrag() const { return false; }
    // Where a press counts, given the laid-out pixel rectangle.
    virtual UiRect HitRect(const UiRect& rect, float /*scale*/) const { return rect; }
    // Combined with Punch for the drawing scale of the subtree.
    virtual float VisualScale() const { return Punch; }
    // Whether children are cut to this widget's rectangle.
    virtual bool ClipsChildren() const { return false; }

protected:
    friend class UiCanvas;

    virtual void Paint(Canvas& /*canvas*/, const UiRect& /*rect*/, float /*scale*/) {}
    // A pixel offset for one child's laid-out rectangle (scrolled content).
    virtual Vec2 ArrangeChild(const UiRect& /*self*/, const UiRect& /*child*/, SceneObject& /*child*/) {
        return {};
    }

    virtual void OnPointerDown(Vec2 /*pixel*/) {}
    // The pointer moved while held on this widget; delta in pixels since the last call.
    virtual void OnPointerDrag(Vec2 /*pixel*/, Vec2 /*delta*/) {}
    // Released; `inside` when over the widget's hit rectangle and the widget is still live.
    virtual void OnPointerUp(Vec2 /*pixel*/, bool /*inside*/) {}
    // The press went elsewhere (to a scroll view) or the widget stopped being live while held.
    virtual void OnPointerCancel() {}
};

} // namespace Engine
