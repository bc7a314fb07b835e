#pragma once

#include "engine/ui/shape_picture.hpp"
#include "game/foundation/enums.hpp"

#include <vector>

namespace Valdrin::Content {

// The picture of a weapon (as the hand holds it), helmet or shield, from the same shapes the
// fight draws; every id of the kind, in id order.
std::vector<std::vector<Engine::PictureShape>> ItemPictures(Utilities::StuffType kind);
// How a weapon's picture is turned to fit a card: along the diagonal.
inline constexpr float WEAPON_PICTURE_ANGLE = 35;

} // namespace Valdrin::Content
