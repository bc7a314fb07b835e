#include "game/content/ui_build.hpp"

#include "engine/render/palette.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"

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

Label* AddText(World& w, SceneObject* parent, const char* name, const std::string& text,
               const Engine::WidgetLayout& layout) {
    SceneObject* o = w.CreateObject(name, parent);
    Rect(o, layout);
    return AddLabel(w, o, "Text", text, layout.TextSize, layout.Tint);
}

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
    button->CornerRadius = layout.Corner.value_or(layout.Size.y * 0.3f);
    button->OnClick.Subscribe(button, std::move(onClick));
    AddLabel(w, o, "Text", text, layout.TextSize,
             layout.TextTint.value_or(Engine::Palette::Default().TextLight));
    return button;
}

} // namespace Valdrin::Content
