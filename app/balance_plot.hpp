#pragma once

#include "app/balance.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace Valdrin::App {

// Win rate and time to win against level, drawn with the game's own canvas: axes with ticks and
// labels, a legend, the title over it all.
bool PlotBalance(const std::vector<LevelFigures>& rows, const std::string& title,
                 const std::filesystem::path& file);

} // namespace Valdrin::App
