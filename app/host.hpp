#pragma once

#include <functional>

// What differs between the desktop and a browser page hosting the game. On the desktop these do
// nothing (or say no); in a page they talk to its script.
namespace Valdrin::App::Host {

// True where the host, not our loop, calls each frame (a browser's animation frame).
bool DrivesFrames();
// Hands the frame to the host: `step` runs once per frame until it returns false. Does not
// return; what the caller holds stays alive while frames run.
[[noreturn]] void RunFrames(std::function<bool()> step);
// The page asks the game to pause (it is covered, e.g. by the "turn your phone" notice).
bool PageWantsPause();
// The save folder changed: a page copies it to lasting storage soon after.
void KeepSaves();

} // namespace Valdrin::App::Host
