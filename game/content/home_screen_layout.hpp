#pragma once

#include "engine/core/world.hpp"
#include "engine/ui/layout_sheet.hpp"

namespace Valdrin::Content {

// The name of the settings popup's object; the other popups are named by GameConst.
inline constexpr const char* SETTINGS_POPUP_NAME = "PopUpSettings";

// Places the home screen in the scene being built: the popup facility and its stack, and a
// canvas with the gold and level counters, the logo, the menu buttons, the play button, the
// sliding inventory and the settings, achievements and shop popups, run by a UIManager.
// Placed as the layout file's "home" screen says.
void BuildHomeScreen(Engine::World& world);
// The widgets BuildHomeScreen reads from the layout file.
const Engine::ScreenSpec& HomeScreenSpec();

} // namespace Valdrin::Content
