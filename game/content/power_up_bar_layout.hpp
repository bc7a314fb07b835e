#pragma once

#include "engine/ui/layout_sheet.hpp"

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Valdrin::Content {

// The power-up bar at the bottom of the fight, one button per power-up (healing, protection),
// lifted above the banner advert once it loads. Placed as the layout file's "powerups" screen
// says.
void BuildPowerUpBar(Engine::World& world, Engine::SceneObject* hudRoot);
const Engine::ScreenSpec& PowerUpBarSpec();

} // namespace Valdrin::Content
