#pragma once

#include "app/cli.hpp"

namespace Engine {
class World;
}

namespace Valdrin::App {

// Plays levels headless at full speed, one JSON line per level on standard output. The world
// already holds the fight scene.
// With --spend, each level of the run is played once, won or lost, and between levels the player
// goes home (spending its gold when greedy) and plays the next one.
int RunSim(Engine::World& world, const Options& options);

// What a plain player buys between levels, through the game's own equipment rules, until nothing
// more can be had: every upgrade of the equipped weapon it can pay for, then the next helmet and
// the next shield on offer (the first after the one worn that can be bought now), each put on once
// bought. Answers the number of purchases.
int SpendGreedily();

} // namespace Valdrin::App
