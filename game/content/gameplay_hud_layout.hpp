#pragma once

namespace Engine {
class World;
}

namespace Valdrin::Content {

// The fight's interface: level progress and boss bar at the top, the pause button in the
// top-right corner, and the pause, won-level and lost-level panels (hidden until needed).
void BuildGameplayHud(Engine::World& world);

} // namespace Valdrin::Content
