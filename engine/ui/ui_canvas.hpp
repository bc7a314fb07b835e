#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/drawable.hpp"
#include "engine/ui/ui_rect.hpp"

#include <cstdint>
#include <vector>

namespace Engine {

class CanvasScaler;
class RectTransform;
class SceneObject;
class Widget;

// The screen-space root of a widget tree: every child object (at any depth) with a
// RectTransform and widgets. Each frame it lays the tree out over the screen's safe area
// (Screen::SafeArea), routes the
// single pointer to the topmost widget that catches it (press on down, click on up over the same
// widget) and draws the widgets after the world, later siblings and children on top.
//
// A widget stretched edge to edge over the safe area (a popup's backdrop) covers the whole screen,
// while what it holds stays inside. On a small screen, where the scaler enlarges the interface,
// a fixed-size widget that would no longer fit the safe area shrinks with everything it holds,
// at most back to its unenlarged size.
//
// Game code that reads the pointer asks PointerTaken first, so a tap on a button never also
// throws a spear. The routing runs at the first question or at the canvas's own frame update,
// whichever comes first, so the answer does not depend on component order.
class UiCanvas : public Drawable {
public:
    static constexpr int DEFAULT_SORTING_ORDER = 1000;
    // How far (reference units) a press on a button inside a scroll view moves before it becomes
    // a scroll.
    static constexpr float DRAG_THRESHOLD = 12;

    ~UiCanvas() override;

    // Reference resolution and matching. Empty: the scaler on this object, else the first in the
    // world, else scale 1.
    Ref<CanvasScaler> Scaler;

    float ScaleFor(int screenWidth, int screenHeight);
    // Lays the tree out for a screen size; every RectTransform's ScreenRect holds the result.
    void Layout(int screenWidth, int screenHeight);

    // Whether the interface has the pointer this frame: a press started on a widget that catches
    // it, and every frame after it up to and including the release.
    bool TookPointer();
    // Any live canvas of the world.
    static bool PointerTaken(World& world);

    // The topmost widget catching the pointer at a pixel, after the last layout; null if none.
    Widget* WidgetAt(Vec2 pixel);
    // The widget holding the current press (it may have turned into a scroll), or null.
    Widget* PressedWidget() const { return _pressed.Get(); }

    void Draw(const DrawContext& ctx) override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    // Scales drawing about points: p -> p * K + T.
    struct VisualTransform {
        float K = 1;
        Vec2 T;
        UiRect Apply(const UiRect& r) const { return {r.X * K + T.x, r.Y * K + T.y, r.W * K, r.H * K}; }
        VisualTransform About(Vec2 center, float k) const { return {K * k, T * k + center * (1 - k)}; }
    };
    // Valid only inside one layout and the call that made it: objects may be destroyed after.
    struct Node {
        SceneObject* Object;
        UiRect Area;
        UiRect Visual;
        float VisualScale;
        float Scale; // pixels per reference unit of its layout
        UiRect Clip;
        bool Clipped;
    };

    struct Frame {
        UiRect Screen;
        UiRect Safe;
        float Touch; // the small screen's enlargement, 1 elsewhere
    };

    void LayoutChildren(SceneObject& parent, const UiRect& parentArea, float scale, VisualTransform xf,
                        const UiRect& clip, bool clipped);
    // The scale a widget's subtree is laid out at: `scale`, or less where it must shrink to fit.
    float FitScale(const RectTransform& rt, const UiRect& parentArea, float scale, bool clipped) const;
    void Route();
    void EnsureRouted();
    bool Hits(const Node& node, Widget& w, Vec2 pixel) const;
    const Node* NodeOf(const SceneObject& object) const;
    Widget* DragAncestor(Widget& from) const;
    void EndPress();

    std::vector<Node> _nodes;
    Frame _frame;
    float _scale = 1;
    uint64_t _routedFrame = UINT64_MAX;
    bool _took = false;
    bool _capturing = false;
    bool _dragging = false;
    Ref<Widget> _pressed;
    Vec2 _pressStart;
    Vec2 _lastPointer;
};

} // namespace Engine
