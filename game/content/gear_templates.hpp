#pragma once

#include "game/combat/equipment_data.hpp"

#include <memory>

namespace Valdrin::Content {

// Twelve helmets and eight shields, indexed by their ids; worn by the player and the enemies.
std::shared_ptr<const Data::Scriptable::StuffPrefabData> GearTemplates();

} // namespace Valdrin::Content
