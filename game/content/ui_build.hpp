#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class ScrollView;
class Label;
class Panel;
class RectTransform;
} // namespace Engine

namespace Valdrin::UI {
class Popup;
}

namespace Valdrin::Content {

// The small pieces the screens are built from, each placed and coloured by one widget layout.
Engine::RectTransform* Rect(Engine::SceneObject* o, const Engine::WidgetLayout& layout);
// A label stretched over its parent.
Engine::Label* AddLabel(Engine::World& w, Engine::SceneObject* parent, const char* name,
                        const std::string& text, int size, Engine::Color tint);
// A widget with a rect of its own and a label over all of it.
Engine::Label* AddText(Engine::World& w, Engine::SceneObject* parent, const char* name,
                       const std::string& text, const Engine::WidgetLayout& layout);
Engine::Panel* AddPanel(Engine::SceneObject* o, const Engine::WidgetLayout& layout);
Engine::Button* AddButton(Engine::World& w, Engine::SceneObject* parent, const char* name, const char* text,
                          const Engine::WidgetLayout& layout, std::function<void()> onClick);
// A round dot, hidden: the mark of something that can be bought or claimed now.
Engine::SceneObject* AddDot(Engine::World& w, Engine::SceneObject* parent,
                            const Engine::WidgetLayout& layout);

// A popup's frame: a full-screen backdrop that dims what lies under it and swallows its taps, and
// a window with its title. Fill the window, then MakePopup hides it all until it is opened.
struct PopupFrame {
    Engine::SceneObject* Root = nullptr;
    Engine::SceneObject* Window = nullptr;
    Engine::Panel* Body = nullptr;
    Engine::Panel* Backdrop = nullptr;
};
PopupFrame AddPopupFrame(Engine::World& w, Engine::SceneObject* canvas, const char* name,
                         const std::string& title, const Engine::WidgetLayout& backdrop,
                         const Engine::WidgetLayout& window, const Engine::WidgetLayout& titleLayout);
UI::Popup* MakePopup(const PopupFrame& frame);

// A strip of cards side by side: a horizontal scroll view filling `parent` but for the list
// layout's `top`, `bottom` and `side` margins, over a row as wide as `count` cards of the card
// layout's width with its `gap` between them and before the first.
struct CardStrip {
    Engine::SceneObject* Strip = nullptr;
    Engine::SceneObject* Row = nullptr;
    Engine::ScrollView* Scroll = nullptr;
};
CardStrip AddCardStrip(Engine::World& w, Engine::SceneObject* parent, const std::string& name,
                       const Engine::WidgetLayout& list, const Engine::WidgetLayout& card, float count);
// The `index`th card of a strip's row, spaced as the strip was sized, with its panel drawn.
Engine::SceneObject* AddStripCard(Engine::World& w, Engine::SceneObject* row, const std::string& name,
                                  const Engine::WidgetLayout& card, int index);
// What a text or a button of a screen is placed and drawn by.
const std::vector<std::string>& TextNeeds();
// A popup screen's widgets: the frame's backdrop, window, title and close button, then its own.
Engine::ScreenSpec PopupScreenSpec(const char* screen, const std::vector<Engine::WidgetSpec>& own);

} // namespace Valdrin::Content
