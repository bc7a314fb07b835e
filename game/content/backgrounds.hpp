#pragma once

#include "game/feedback/background_view.hpp"

#include <vector>

namespace Valdrin::Content {

// The backgrounds a level scene picks from.
const std::vector<Misc::BackgroundPicture>& Backgrounds();

} // namespace Valdrin::Content
