/*
 * Builds UI widgets from entries of the layout file. LayoutNode makes the object and places it;
 * the label, panel and button builders start from it and add their own component, and a button
 * gets its caption through LayoutLabel. LayoutBackdrop takes just the colour from its entry and
 * always fills its parent. The objects belong to the tree under `parent`, and the returned
 * pointers are for further set-up.
 */
#include "game/content/layout_widgets.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/tap_area.hpp"

namespace Valdrin::Content {

Engine::SceneObject* LayoutNode(Engine::World& w, const char* name, Engine::SceneObject* parent,
                                const Engine::WidgetLayout& layout) {
    Engine::SceneObject* o = w.CreateObject(name, parent);
    layout.Place(*o->AddComponent<Engine::RectTransform>());
    return o;
}

Engine::Label* LayoutLabel(Engine::World& w, const char* name, Engine::SceneObject* parent,
                           const Engine::WidgetLayout& layout, std::string text) {
    auto* label = LayoutNode(w, name, parent, layout)->AddComponent<Engine::Label>();
    label->SizePx = layout.TextSize;
    label->Tint = layout.Tint;
    label->Bold = true;
    label->Text = std::move(text);
    return label;
}

Engine::Panel* LayoutPanel(Engine::World& w, const char* name, Engine::SceneObject* parent,
                           const Engine::WidgetLayout& layout) {
    auto* panel = LayoutNode(w, name, parent, layout)->AddComponent<Engine::Panel>();
    panel->Fill = layout.Tint;
    // Edge, corner and edge width are optional in the entry; one that is absent leaves the value
    // the new Panel came with.
    if (layout.Edge) panel->Edge = *layout.Edge;
    if (layout.Corner) panel->CornerRadius = *layout.Corner;
    if (layout.EdgeWidth) panel->EdgeWidth = *layout.EdgeWidth;
    return panel;
}

Engine::Button* LayoutButton(Engine::World& w, const char* name, Engine::SceneObject* parent,
                             const Engine::WidgetLayout& layout, const Engine::WidgetLayout& caption,
                             std::string text, std::function<void()> onClick, Engine::Label** label) {
    Engine::SceneObject* o = LayoutNode(w, name, parent, layout);
    auto* button = o->AddComponent<Engine::Button>();
    button->Normal = layout.Tint;
    // The pressed colour is derived from the normal one, so the layout file needs a single tint
    // per button.
    button->Pressed = layout.Tint.Darker(0.15f);
    if (layout.Edge) button->Edge = *layout.Edge;
    if (layout.Corner) button->CornerRadius = *layout.Corner;
    // Works on a copy, as the caption entry may serve several buttons. Anchor, pivot and position
    // stay the caption's own, while size, text size and colour come from the button: a 300 by 90
    // button gets a 300 by 90 caption box whatever size the caption entry gives.
    Engine::WidgetLayout textLayout = caption;
    textLayout.Size = layout.Size;
    textLayout.TextSize = layout.TextSize;
    // The button's Tint is its fill, so the text colour has a field of its own and falls back to
    // the palette's light text.
    textLayout.Tint = layout.TextTint.value_or(Engine::Palette::Default().TextLight);
    Engine::Label* made = LayoutLabel(w, "Text", o, textLayout, std::move(text));
    if (label) *label = made;
    // An empty function is not subscribed, so a caller can pass nullptr and subscribe to OnClick
    // later.
    if (onClick) button->OnClick.Subscribe(button, std::move(onClick));
    return button;
}

Engine::SceneObject* LayoutBackdrop(Engine::World& w, const char* name, Engine::SceneObject* parent,
                                    const Engine::WidgetLayout& dim) {
    Engine::SceneObject* screen = w.CreateObject(name, parent);
    screen->AddComponent<Engine::RectTransform>()->Stretch();
    auto* panel = screen->AddComponent<Engine::Panel>();
    panel->Fill = dim.Tint;
    // With no edge, rounding or shadow the fill reaches the corners of the stretched rectangle.
    panel->Edge = Engine::Color{0, 0, 0, 0};
    panel->EdgeWidth = 0;
    panel->CornerRadius = 0;
    panel->Shadow = false;
    screen->AddComponent<Engine::TapArea>();
    // Hidden only once its components are in place; the caller shows it with SetActive(true).
    screen->SetActive(false);
    return screen;
}

} // namespace Valdrin::Content
