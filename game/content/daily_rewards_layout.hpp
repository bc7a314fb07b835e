#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

namespace Valdrin::UI {
class Popup;
}

namespace Valdrin::Content {

inline constexpr const char* DAILY_REWARDS_POPUP_NAME = "PopUpDailyRewards";

// The daily rewards popup under `canvas`, a tile per day of the calendar, and the marker on the
// home screen's `homeButton` that shows while a reward waits. Placed as the layout file's "daily"
// screen says.
UI::Popup* BuildDailyRewardsPopup(Engine::World& world, Engine::SceneObject* canvas,
                                  Engine::SceneObject* homeButton);
const Engine::ScreenSpec& DailyRewardsScreenSpec();

} // namespace Valdrin::Content
