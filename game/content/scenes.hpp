#pragma once

#include "engine/core/world.hpp"
#include "game/enemies/player_skilled_controller.hpp"

#include <optional>

namespace Valdrin::Data {
struct SerializableSet;
}

namespace Valdrin::Content {

struct SceneOptions {
    // The player's fighter plays by itself (simulation and balancing runs).
    bool BotPlayer = false;
    // Set: the skilled bot plays instead, as well as these settings let it.
    std::optional<Control::SkilledBotSettings> SkilledBot;
    // No enemy waves: a practice target that comes back after each death (tests, weapon tuning).
    bool PracticeRange = false;
};

// Registers "MainMenu" (first) and "Gameplay". `set` is the validated data asset the start-up
// component loads into the tables.
void RegisterScenes(Engine::World& world, const Data::SerializableSet* set, SceneOptions options = {});

} // namespace Valdrin::Content
