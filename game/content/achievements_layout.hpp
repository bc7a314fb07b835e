#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

#include <functional>

namespace Valdrin::UI {
class Popup;
}

namespace Valdrin::Content {

// The achievements popup under `canvas`: ten rows in two columns, the checker that orders them,
// and the checker's dot on `homeButton`. Placed as the layout file's "achievements" screen says.
UI::Popup* BuildAchievementsPopup(Engine::World& world, Engine::SceneObject* canvas,
                                  Engine::SceneObject* homeButton, std::function<void()> onClose);
const Engine::ScreenSpec& AchievementsScreenSpec();

} // namespace Valdrin::Content
