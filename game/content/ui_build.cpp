/*
 * Builds the widgets that screens are made of, as small objects under a given parent, with place,
 * size and colours read from widget layouts. The larger builders are made from the smaller ones: a
 * popup frame is panels plus a title, and a strip card is a rect plus a panel. A popup is built in
 * order: AddPopupFrame, then the screen's own content, then MakePopup. A strip and its cards must
 * be given the same card layout, as each works out the spacing for itself.
 */
#include "game/content/ui_build.hpp"

#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/tap_area.hpp"
#include "game/screens/popup.hpp"

namespace Valdrin::Content {

using Engine::Button;
using Engine::Color;
using Engine::Label;
using Engine::Panel;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::World;

RectTransform* Rect(SceneObject* o, const Engine::WidgetLayout& layout) {
    auto* rt = o->AddComponent<RectTransform>();
    layout.Place(*rt);
    return rt;
}

Label* AddLabel(World& w, SceneObject* parent, const char* name, const std::string& text, int size,
                Color tint) {
    SceneObject* o = w.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    auto* label = o->AddComponent<Label>();
    label->Text = text;
    label->SizePx = size;
    label->Tint = tint;
    label->Bold = true;
    return label;
}

// Two objects are made: the outer one holds the rect, and a child named "Text" holds the label.
// The label returned is the child's, so to move or hide the whole widget, go to its parent.
Label* AddText(World& w, SceneObject* parent, const char* name, const std::string& text,
               const Engine::WidgetLayout& layout) {
    SceneObject* o = w.CreateObject(name, parent);
    Rect(o, layout);
    return AddLabel(w, o, "Text", text, layout.TextSize, layout.Tint);
}

// Adds no rect, so the caller places the object itself. A corner or edge width missing from the
// layout leaves the panel's own default, while a missing edge colour comes from the palette.
Panel* AddPanel(SceneObject* o, const Engine::WidgetLayout& layout) {
    auto* panel = o->AddComponent<Panel>();
    panel->Fill = layout.Tint;
    panel->Edge = layout.Edge.value_or(Engine::Palette::Default().UiPanelEdge);
    if (layout.Corner) panel->CornerRadius = *layout.Corner;
    if (layout.EdgeWidth) panel->EdgeWidth = *layout.EdgeWidth;
    return panel;
}

Button* AddButton(World& w, SceneObject* parent, const char* name, const char* text,
                  const Engine::WidgetLayout& layout, std::function<void()> onClick) {
    SceneObject* o = w.CreateObject(name, parent);
    Rect(o, layout);
    auto* button = o->AddComponent<Button>();
    button->Normal = layout.Tint;
    button->Pressed = layout.Tint.Darker(0.15f);
    // Without a corner in the layout the radius follows the height: a button 80 high gets 24.
    button->CornerRadius = layout.Corner.value_or(layout.Size.y * 0.3f);
    button->OnClick.Subscribe(button, std::move(onClick));
    // The layout's Tint is already the button's face, so the text takes its colour from TextTint
    // instead.
    AddLabel(w, o, "Text", text, layout.TextSize,
             layout.TextTint.value_or(Engine::Palette::Default().TextLight));
    return button;
}

SceneObject* AddDot(World& w, SceneObject* parent, const Engine::WidgetLayout& layout) {
    SceneObject* dot = w.CreateObject("Dot", parent);
    Rect(dot, layout);
    Panel* panel = AddPanel(dot, layout);
    // Half the width gives a true circle only if the layout is as high as it is wide. This is set
    // after AddPanel, which may have applied the layout's own corner.
    panel->CornerRadius = layout.Size.x / 2;
    panel->Shadow = false;
    dot->SetActive(false);
    return dot;
}

PopupFrame AddPopupFrame(World& w, SceneObject* canvas, const char* name, const std::string& title,
                         const Engine::WidgetLayout& backdrop, const Engine::WidgetLayout& window,
                         const Engine::WidgetLayout& titleLayout) {
    PopupFrame f;
    f.Root = w.CreateObject(name, canvas);
    f.Root->AddComponent<RectTransform>()->Stretch();
    f.Backdrop = AddPanel(f.Root, backdrop);
    // These three override what AddPanel has just set, so that the dimming covers the canvas to
    // its very corners; they have to come after it.
    f.Backdrop->CornerRadius = 0;
    f.Backdrop->Shadow = false;
    f.Backdrop->EdgeWidth = 0;
    f.Root->AddComponent<Engine::TapArea>();

    f.Window = w.CreateObject("Window", f.Root);
    Rect(f.Window, window);
    f.Body = AddPanel(f.Window, window);
    AddText(w, f.Window, "Title", title, titleLayout);
    return f;
}

// Needs a frame from AddPopupFrame, since a default PopupFrame has a null Root. Hiding Root hides
// the window too, which is its child.
UI::Popup* MakePopup(const PopupFrame& frame) {
    auto* popup = frame.Root->AddComponent<UI::Popup>();
    popup->Body = frame.Body;
    popup->Backdrop = frame.Backdrop;
    frame.Root->SetActive(false);
    return popup;
}

CardStrip AddCardStrip(World& w, SceneObject* parent, const std::string& name,
                       const Engine::WidgetLayout& list, const Engine::WidgetLayout& card, float count) {
    CardStrip s;
    s.Strip = w.CreateObject(name, parent);
    auto* stripRect = s.Strip->AddComponent<RectTransform>();
    stripRect->AnchorMin = {0, 0};
    stripRect->AnchorMax = {1, 1};
    const float top = list.Value("top"), bottom = list.Value("bottom"), side = list.Value("side");
    // The anchors span the parent, so the size is relative to it. With top 100, bottom 40 and side
    // 20 the strip is 40 narrower and 140 lower than the parent, and its centre shifts by (100 -
    // 40) / 2 = 30.
    stripRect->SizeDelta = {-2 * side, -(top + bottom)};
    stripRect->AnchoredPosition = {0, (top - bottom) / 2};
    s.Scroll = s.Strip->AddComponent<Engine::ScrollView>();
    s.Scroll->Horizontal = true;
    s.Row = w.CreateObject("Row", s.Strip);
    auto* rowRect = s.Row->AddComponent<RectTransform>();
    rowRect->AnchorMin = {0, 0};
    rowRect->AnchorMax = {0, 1};
    rowRect->Pivot = {0, 0.5f};
    const float gap = card.Value("gap");
    // Three cards 200 wide with a gap of 20 need 20 + 3 * 220 = 680: the extra gap is the one
    // before the first card.
    rowRect->SizeDelta = {gap + count * (card.Size.x + gap), 0};
    s.Scroll->Content = rowRect;
    return s;
}

SceneObject* AddStripCard(World& w, SceneObject* row, const std::string& name,
                          const Engine::WidgetLayout& card, int index) {
    const float gap = card.Value("gap");
    SceneObject* root = w.CreateObject(name, row);
    auto* rect = root->AddComponent<RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0, 0.5f};
    rect->Pivot = {0, 0.5f};
    rect->SizeDelta = card.Size;
    // Counts from 0. With cards 200 wide and a gap of 20, index 2 starts at 20 + 2 * 220 = 460 and
    // ends at 660, one gap short of a three-card row's end.
    rect->AnchoredPosition = {gap + static_cast<float>(index) * (card.Size.x + gap), 0};
    AddPanel(root, card);
    return root;
}

const std::vector<std::string>& TextNeeds() {
    static const std::vector<std::string> needs{"position", "size", "color", "text_size"};
    return needs;
}

Engine::ScreenSpec PopupScreenSpec(const char* screen, const std::vector<Engine::WidgetSpec>& own) {
    // The backdrop needs only a colour because AddPopupFrame stretches and squares it itself. The
    // close button is listed here, but the frame doesn't make it; each screen adds its own.
    std::vector<Engine::WidgetSpec> widgets{
        {"Backdrop", {"color"}},
        {"Window", {"position", "size", "color", "corner"}},
        {"Title", TextNeeds()},
        {"Close", TextNeeds()},
    };
    widgets.insert(widgets.end(), own.begin(), own.end());
    return {screen, std::move(widgets)};
}

} // namespace Valdrin::Content
