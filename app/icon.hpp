#pragma once

#include "app/cli.hpp"

namespace Valdrin::App {

// `valdrin icon`: the app's icon for the browser build's manifest, drawn from the game's own
// shapes (a spear across a helmet over the sky) as a square PNG of --size pixels. A maskable icon
// fills the square and keeps the pictures inside the circle a phone's mask always shows.
int RunIcon(const Options& o);

} // namespace Valdrin::App
