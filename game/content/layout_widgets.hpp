#pragma once

#include "engine/ui/layout_sheet.hpp"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Label;
class Panel;
class SceneObject;
class World;
} // namespace Engine

namespace Valdrin::Content {

// Small builders of widgets placed and coloured by one entry of the layout file.
Engine::SceneObject* LayoutNode(Engine::World& w, const char* name, Engine::SceneObject* parent,
                                const Engine::WidgetLayout& layout);
Engine::Label* LayoutLabel(Engine::World& w, const char* name, Engine::SceneObject* parent,
                           const Engine::WidgetLayout& layout, std::string text);
Engine::Panel* LayoutPanel(Engine::World& w, const char* name, Engine::SceneObject* parent,
                           const Engine::WidgetLayout& layout);
// A button with its caption; `caption` places the caption in it (its size follows the button's).
// Sets `label` to the caption when asked.
Engine::Button* LayoutButton(Engine::World& w, const char* name, Engine::SceneObject* parent,
                             const Engine::WidgetLayout& layout, const Engine::WidgetLayout& caption,
                             std::string text, std::function<void()> onClick, Engine::Label** label = nullptr);
// A full-screen backdrop of colour `dim` that keeps taps from what lies under it; hidden.
Engine::SceneObject* LayoutBackdrop(Engine::World& w, const char* name, Engine::SceneObject* parent,
                                    const Engine::WidgetLayout& dim);

} // namespace Valdrin::Content
