#pragma once

#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class World;
}

namespace Valdrin::Content {

// The fight's interface: level progress and boss bar at the top, the pause button in the
// top-right corner, and the pause, won-level and lost-level panels (hidden until needed).
// Placed as the layout file's "hud" screen says.
void BuildGameplayHud(Engine::World& world);
// The widgets BuildGameplayHud reads from the layout file.
const Engine::ScreenSpec& GameplayHudSpec();

} // namespace Valdrin::Content
