#pragma once

#include "app/cli.hpp"

namespace Valdrin::App {

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);

// Parses the arguments, prints what must be printed, runs the game.
int Main(int argc, char** argv);

} // namespace Valdrin::App
