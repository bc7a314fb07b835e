/*
 * Lays out the canvas's object tree as a flat list of nodes, sends the pointer to widgets through
 * that list, and draws from it. Route and Draw each start with a new Layout, which fills _frame
 * and _nodes. Parents precede their children in the list, so drawing walks it forwards and hit
 * testing backwards. Routing runs once per frame count, from OnFrame or earlier if TookPointer
 * asks first. A press lives in _pressed, _capturing and _dragging from one frame to the next,
 * while _took holds the frame's answer for PointerTaken.
 */
#include "engine/ui/ui_canvas.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/render/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widget.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Live canvases, for PointerTaken; a canvas is listed exactly while it is live.
std::vector<UiCanvas*>& LiveCanvases() {
    static std::vector<UiCanvas*> canvases;
    return canvases;
}

void Unlist(UiCanvas* canvas) {
    auto& list = LiveCanvases();
    // Does nothing for a canvas not in the list, so the destructor may run after OnDisabled has
    // already unlisted it.
    list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}

template <class F> void ForEachWidget(SceneObject& o, F&& f) {
    for (auto& c : o.Components())
        if (c->IsWidget() && c->IsLive()) f(*static_cast<Widget*>(c.get()));
}

// The same rectangle but for rounding (half a pixel on any edge).
bool Near(const UiRect& a, const UiRect& b) {
    return std::abs(a.X - b.X) < 0.5f && std::abs(a.Y - b.Y) < 0.5f && std::abs(a.Right() - b.Right()) < 0.5f &&
           std::abs(a.Bottom() - b.Bottom()) < 0.5f;
}

} // namespace

void UiCanvas::OnCreate() {
    ScreenSpace = true;
    SortingOrder = DEFAULT_SORTING_ORDER;
}

// In case it goes without being disabled first.
UiCanvas::~UiCanvas() {
    Unlist(this);
}

void UiCanvas::OnEnabled() {
    LiveCanvases().push_back(this);
}

void UiCanvas::OnDisabled() {
    Unlist(this);
    // Told while _pressed still names it, so a held button drops its held state.
    if (Widget* w = _pressed.Get()) w->OnPointerCancel();
    _pressed.Reset();
    _capturing = _dragging = _took = false;
}

void UiCanvas::OnFrame() {
    EnsureRouted();
}

float UiCanvas::ScaleFor(int screenWidth, int screenHeight) {
    if (!Scaler) {
        CanvasScaler* s = GetComponent<CanvasScaler>();
        if (!s) s = GetWorld().FindComponent<CanvasScaler>();
        Scaler.Reset(s);
    }
    // Sizes of zero or below have no usable logarithm for ScaleFactor, so they get the plain
    // scale.
    if (!Scaler || screenWidth <= 0 || screenHeight <= 0) return 1;
    return Scaler->ScaleFactor(screenWidth, screenHeight);
}

void UiCanvas::Layout(int screenWidth, int screenHeight) {
    _scale = ScaleFor(screenWidth, screenHeight);
    _nodes.clear();
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const ScreenInsets& in = Screen::SafeArea;
    // Insets that would leave less than half the screen are a host's mistake, not a notch.
    const float left = std::clamp(in.Left, 0.0f, w / 4), right = std::clamp(in.Right, 0.0f, w / 4);
    const float top = std::clamp(in.Top, 0.0f, h / 4), bottom = std::clamp(in.Bottom, 0.0f, h / 4);
    _frame.Screen = {0, 0, w, h};
    _frame.Safe = {left, top, w - left - right, h - top - bottom};
    // Comes after ScaleFor, which looks up Scaler, and before LayoutChildren, where FitScale reads
    // _frame.
    _frame.Touch = Scaler ? Scaler->TouchFactor(h / Screen::PixelsPerPoint) : 1.0f;
    LayoutChildren(Object(), _frame.Safe, _scale, {}, _frame.Screen, false);
}

float UiCanvas::FitScale(const RectTransform& rt, const UiRect& parentArea, float scale, bool clipped) const {
    // Only what the enlargement made too big shrinks; a clipped list may be longer than its view.
    if (_frame.Touch <= 1 || clipped || !(rt.AnchorMin == rt.AnchorMax)) return scale;
    const UiRect area = rt.Compute(parentArea, scale);
    float k = 1;
    if (area.W > _frame.Safe.W) k = std::min(k, _frame.Safe.W / area.W);
    if (area.H > _frame.Safe.H) k = std::min(k, _frame.Safe.H / area.H);
    // With Touch 1.5 and a safe width of 1000, an area 1200 wide shrinks by 0.83. One 2000 wide
    // would need 0.5 but stops at 0.67, which undoes the enlargement and no more.
    return scale * std::max(k, 1 / _frame.Touch);
}

void UiCanvas::LayoutChildren(SceneObject& parent, const UiRect& parentArea, float scale, VisualTransform xf,
                              const UiRect& clip, bool clipped) {
    // Areas pass down without press scaling; xf carries that separately and affects just the
    // visual rectangles and clips. Children inherit `own`, so the contents shrink along with a
    // parent that FitScale reduced.
    for (Transform* t : parent.GetTransform().Children()) {
        SceneObject& o = t->Object();
        if (o.IsDestroyed() || !o.ActiveSelf()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        const float own = rt ? FitScale(*rt, parentArea, scale, clipped) : scale;
        UiRect area = rt ? rt->Compute(parentArea, own) : parentArea;
        Vec2 offset;
        // The parent's widgets may shift the child here, before its rectangle is stored, so a
        // scrolled position holds for drawing, hits and descendants alike.
        ForEachWidget(parent, [&](Widget& w) { offset += w.ArrangeChild(parentArea, area, o); });
        area.X += offset.x;
        area.Y += offset.y;
        // Stretched edge to edge over the safe area: it covers the screen, its children stay in.
        const bool bleeds = rt && Near(parentArea, _frame.Safe) && Near(area, _frame.Safe) &&
                            rt->AnchorMin == Vec2{0, 0} && rt->AnchorMax == Vec2{1, 1};
        const UiRect shown = bleeds ? _frame.Screen : area;
        if (rt) rt->_rect = shown;

        float k = 1;
        bool clips = false;
        ForEachWidget(o, [&](Widget& w) {
            k *= w.VisualScale();
            clips = clips || w.ClipsChildren();
        });
        // The object's own scale centres on where its parent's scaling already put it.
        VisualTransform mine = k == 1 ? xf : xf.About(xf.Apply(shown).Center(), k);
        const UiRect visual = mine.Apply(shown);
        // The node keeps the clip it inherited; the one made below binds its children, not the
        // clipping widget itself.
        _nodes.push_back({&o, shown, visual, mine.K, own, clip, clipped});
        if (clips)
            LayoutChildren(o, area, own, mine, clipped ? clip.Intersect(mine.Apply(area)) : mine.Apply(area), true);
        else
            LayoutChildren(o, area, own, mine, clip, clipped);
    }
}

bool UiCanvas::Hits(const Node& node, Widget& w, Vec2 pixel) const {
    // Part of a button scrolled out of its view cannot be pressed, even where its enlarged hit
    // rectangle reaches. The test below uses the unscaled area, so shrinking while held does not
    // move the edge from under the finger.
    if (node.Clipped && !node.Clip.Contains(pixel)) return false;
    return w.HitRect(node.Area, node.Scale).Contains(pixel);
}

const UiCanvas::Node* UiCanvas::NodeOf(const SceneObject& object) const {
    for (const Node& n : _nodes)
        if (n.Object == &object) return &n;
    return nullptr;
}

Widget* UiCanvas::WidgetAt(Vec2 pixel) {
    for (auto it = _nodes.rbegin(); it != _nodes.rend(); ++it) {
        Widget* found = nullptr;
        // Among several widgets of one object the last added is on top.
        ForEachWidget(*it->Object, [&](Widget& w) {
            if (w.CatchesPointer() && Hits(*it, w, pixel)) found = &w;
        });
        if (found) return found;
    }
    return nullptr;
}

Widget* UiCanvas::DragAncestor(Widget& from) const {
    // Starts at the parent, so widgets on the same object are not considered, and stops before the
    // canvas's own object.
    for (Transform* t = from.GetTransform().Parent(); t; t = t->Parent()) {
        if (&t->Object() == &Object()) break;
        Widget* found = nullptr;
        ForEachWidget(t->Object(), [&](Widget& w) {
            if (!found && w.TakesDrag()) found = &w;
        });
        if (found) return found;
    }
    return nullptr;
}

bool UiCanvas::TookPointer() {
    EnsureRouted();
    return _took;
}

bool UiCanvas::PointerTaken(World& world) {
    // Copied: a routing callback (a click) may open or close a canvas. A closed one is freed
    // only at the end of the frame, so the copy stays valid for this call. The copy goes into a
    // buffer kept between frames (a fresh one when a callback asks again meanwhile).
    static std::vector<UiCanvas*> kept;
    static bool inUse = false;
    std::vector<UiCanvas*> fresh;
    const bool nested = inUse;
    std::vector<UiCanvas*>& canvases = nested ? fresh : kept;
    canvases.assign(LiveCanvases().begin(), LiveCanvases().end());
    inUse = true;
    bool taken = false;
    // Does not stop at the first canvas that took the pointer, so the others are still routed.
    for (UiCanvas* c : canvases)
        if (c->IsLive() && &c->GetWorld() == &world && c->TookPointer()) taken = true;
    // Restores the outer call's value; plain false would let a second nested call overwrite `kept`
    // while the outer loop walks it.
    inUse = nested;
    return taken;
}

void UiCanvas::EnsureRouted() {
    const uint64_t frame = GetWorld().GetClock().FrameCount();
    if (_routedFrame == frame) return;
    // Marked before routing, so a callback that asks TookPointer gets the current _took instead of
    // starting Route again.
    _routedFrame = frame;
    Route();
}

void UiCanvas::EndPress() {
    _pressed.Reset();
    _capturing = false;
    _dragging = false;
}

void UiCanvas::Route() {
    Layout(Screen::Width, Screen::Height);
    const Pointer& pointer = Pointer::Shared();
    const Vec2 pos = pointer.Position();
    // A press carried over from an earlier frame counts as taken, including in its release frame,
    // since EndPress leaves _took alone.
    _took = _capturing;

    if (pointer.WentDown()) {
        if (Widget* stale = _pressed.Get()) stale->OnPointerCancel();
        EndPress();
        const Vec2 down = pointer.DownPosition();
        if (Widget* w = WidgetAt(down)) {
            _pressed.Reset(w);
            _capturing = true;
            _took = true;
            // Starts from where the pointer went down, not where it is now, so movement within the
            // same frame is handled as a drag below.
            _pressStart = _lastPointer = down;
            w->OnPointerDown(down);
        }
    }

    if (!_capturing) return;
    // May be null if the widget has gone. _capturing stays set, so the rest of the press remains
    // taken until release.
    Widget* w = _pressed.Get();
    if (w && !w->IsLive()) {
        w->OnPointerCancel();
        _pressed.Reset();
        w = nullptr;
    }

    if (w && pos != _lastPointer) {
        if (!_dragging && Vec2::Distance(pos, _pressStart) > DRAG_THRESHOLD * _scale) {
            _dragging = true;
            if (!w->TakesDrag()) {
                // The drag passes to the scrolling ancestor, and the cancel keeps the first widget
                // from clicking on release. Rewinding _lastPointer makes the first drag cover the
                // whole way: pressed at 100 and now at 130, it moves 30. Without such an ancestor
                // the widget keeps its press.
                if (Widget* scroll = DragAncestor(*w)) {
                    w->OnPointerCancel();
                    _pressed.Reset(scroll);
                    w = scroll;
                    w->OnPointerDown(_pressStart);
                    _lastPointer = _pressStart;
                }
            }
        }
        if (_dragging && w->TakesDrag()) w->OnPointerDrag(pos, pos - _lastPointer);
        _lastPointer = pos;
    }

    if (pointer.WentUp() || !pointer.IsDown()) {
        if (w) {
            // No node means the object was left out of this layout, and the release counts as
            // outside.
            const Node* node = NodeOf(w->Object());
            const bool inside = node && Hits(*node, *w, pos);
            w->OnPointerUp(pos, inside);
        }
        EndPress();
    }
}

void UiCanvas::Draw(const DrawContext& ctx) {
    Canvas& paint = ctx.Paint;
    Layout(paint.Width(), paint.Height());
    bool clipPushed = false;
    UiRect current;
    for (const Node& n : _nodes) {
        // One pushed clip at a time is enough, because nested clips were already intersected
        // during layout. Neighbouring nodes with an equal clip share one push.
        if (n.Clipped != clipPushed || (n.Clipped && !(n.Clip == current))) {
            if (clipPushed) paint.PopClip();
            clipPushed = n.Clipped;
            current = n.Clip;
            if (clipPushed) {
                // Rounds outwards so partly covered pixels stay: 10.4 to 50.2 becomes 10 to 51, a
                // width of 41.
                const int x0 = static_cast<int>(std::floor(n.Clip.X)),
                          y0 = static_cast<int>(std::floor(n.Clip.Y));
                const int x1 = static_cast<int>(std::ceil(n.Clip.Right())),
                          y1 = static_cast<int>(std::ceil(n.Clip.Bottom()));
                paint.PushClip(x0, y0, x1 - x0, y1 - y0);
            }
        }
        if (n.Clipped && (n.Clip.W <= 0 || n.Clip.H <= 0)) continue;
        // The scale includes the press scaling, so corners, edges and text shrink with the visual
        // rectangle.
        ForEachWidget(*n.Object, [&](Widget& w) { w.Paint(paint, n.Visual, n.Scale * n.VisualScale); });
    }
    if (clipPushed) paint.PopClip();
}

} // namespace Engine
