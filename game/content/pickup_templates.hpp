#pragma once

#include "engine/core/world.hpp"

namespace Valdrin::Content {

// A gold coin for "EffectPool": a small disc on the coin layer that bounces off the walls.
const Engine::Template& CoinTemplate();
// The healing pickup: a trigger on the pickup layer that the player's spear can strike. It goes
// back to "WeaponPool" when it came from there and is destroyed otherwise.
const Engine::Template& HealingPickupTemplate();

// The gold counter in the corner and the transfer that sends the coins to it. Call after the
// camera is placed.
void PlaceGoldTransfer(Engine::World& w);
// The power-up pickups' templates (by power-up index) and the transfer that makes them fly to the
// bar. No rule of the game drops one yet; the level flow can call PowerUpTransfer::Spawn.
const Engine::Template& PowerUpPickupTemplate(int id);
void PlacePowerUpTransfer(Engine::World& w);

} // namespace Valdrin::Content
