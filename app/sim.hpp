#pragma once

#include "app/cli.hpp"

namespace Engine {
class World;
}

namespace Valdrin::App {

// Plays levels headless at full speed, one JSON line per level on standard output. The world
// already holds the fight scene.
int RunSim(Engine::World& world, const Options& options);

} // namespace Valdrin::App
