#pragma once

#include "engine/core/world.hpp"

namespace Valdrin::Content {

// The player's fighter: rag-doll, aiming control, equipment, bubble, dotted line, health bar
// and the stone it stands on.
const Engine::Template& PlayerTemplate();
// The same fighter playing by itself (simulation and balancing runs).
const Engine::Template& BotPlayerTemplate();
// The practice target on the right half of the arena.
const Engine::Template& DummyTemplate();

} // namespace Valdrin::Content
