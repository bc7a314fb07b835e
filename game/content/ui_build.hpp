#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Label;
class Panel;
class RectTransform;
} // namespace Engine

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

} // namespace Valdrin::Content
