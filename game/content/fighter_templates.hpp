#pragma once

#include "engine/core/world.hpp"
#include "engine/render/color.hpp"
#include "game/enemies/player_skilled_controller.hpp"

namespace Valdrin::Content {

// The blue of the player's protection bubble; the power-up orb that gives the bubble wears it.
inline constexpr Engine::Color BUBBLE_BLUE{120, 210, 255};

// The player's fighter: rag-doll, aiming control, equipment, bubble, dotted line, health bar
// and the stone it stands on.
const Engine::Template& PlayerTemplate();
// The same fighter playing by itself (simulation and balancing runs).
const Engine::Template& BotPlayerTemplate();
// The same fighter played by the skilled bot, which can lose.
Engine::Template SkilledBotPlayerTemplate(const Control::SkilledBotSettings& settings);
// The practice target on the right half of the arena.
const Engine::Template& DummyTemplate();

} // namespace Valdrin::Content
