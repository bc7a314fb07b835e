#pragma once

#include "engine/core/world.hpp"

namespace Valdrin::Data {
struct SerializableSet;
}

namespace Valdrin::Content {

// Registers "MainMenu" (first) and "Gameplay". `set` is the validated data asset the start-up
// component loads into the tables.
void RegisterScenes(Engine::World& world, const Data::SerializableSet* set);

} // namespace Valdrin::Content
