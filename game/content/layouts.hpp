#pragma once

#include "engine/ui/layout_sheet.hpp"

#include <span>

namespace Valdrin::Content {

// The file beside config.json that places the screens' widgets.
inline constexpr const char* LAYOUTS_FILE = "layouts.json";

// Every screen laid out from the layout file, with the widgets each expects: what the file is
// checked against at start. A new screen adds its spec here.
std::span<const Engine::ScreenSpec> LayoutSpecs();

// The layouts the screens are built from: the sheet given to UseLayouts (the program checks its
// data folder's file at start), else the shipped file, read once (tests, benchmarks).
const Engine::LayoutSheet& Layouts();
void UseLayouts(const Engine::LayoutSheet* sheet);

} // namespace Valdrin::Content
