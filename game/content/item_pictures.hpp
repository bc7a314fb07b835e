#pragma once

#include "engine/ui/shape_picture.hpp"
#include "game/foundation/enums.hpp"
#include "game/progression/reward_data.hpp"

#include <vector>

namespace Valdrin::Content {

// The picture of a weapon (as the hand holds it), helmet or shield, from the same shapes the
// fight draws; every id of the kind, in id order.
std::vector<std::vector<Engine::PictureShape>> ItemPictures(Utilities::StuffType kind);
// The picture of what a reward gives: a pile of coins for gold, a power-up's orb, or the weapon
// (from `weapons`, ItemPictures of the weapons) for its crafts; Rotation is what to turn it by.
struct RewardPictureLook {
    std::vector<Engine::PictureShape> Shapes;
    float Rotation = 0;
};
RewardPictureLook RewardPicture(const Data::RewardData& reward,
                                const std::vector<std::vector<Engine::PictureShape>>& weapons);
// How a weapon's picture is turned to fit a card: along the diagonal.
inline constexpr float WEAPON_PICTURE_ANGLE = 35;

} // namespace Valdrin::Content
