#pragma once

#include "engine/core/screen.hpp"

#include <functional>
#include <string>

namespace Engine {
class Haptics;
}

// What differs between the desktop and a browser page hosting the game. On the desktop these do
// nothing (or say no); in a page they talk to its script (web/page.js, web/library_page.js).
namespace Valdrin::App::Host {

// True where the host, not our loop, calls each frame (a browser's animation frame).
bool DrivesFrames();
// Hands the frame to the host: `step` runs once per frame until it returns false. Does not
// return; what the caller holds stays alive while frames run.
[[noreturn]] void RunFrames(std::function<bool()> step);
// The player left the page (another app, the lock button): the game pauses as when it loses focus.
bool PageHidden();
// The page covers the game (the "turn your phone" notice): a fight pauses under it.
bool PageCovered();
// Whether the page's back button was pressed since the last call (one press per call).
bool TakeBackPress();
// The game's answer to that press: it acted (closed a popup, paused), or the page may leave.
void AnswerBack(bool acted);
// The notches and rounded corners to keep clear of, in points.
Engine::ScreenInsets SafeArea();
// One message the page has for the player (a bad page option, storage it cannot use), or "".
std::string TakeNotice();
// The page's vibration, or null where there is none to use.
Engine::Haptics* Vibration();
// The save folder changed: a page copies it to lasting storage soon after.
void KeepSaves();
// What the page knows of how long the browser keeps the save, for the settings; "" elsewhere.
std::string StorageNote();

} // namespace Valdrin::App::Host
