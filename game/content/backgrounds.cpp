/*
 * Supplies the fixed table of background pictures, each a name with its colours, positions and
 * sizes.
 */
#include "game/content/backgrounds.hpp"

#include "engine/render/color.hpp"

namespace Valdrin::Content {

using Engine::Color;

const std::vector<Misc::BackgroundPicture>& Backgrounds() {
    // Built on the first call and kept, so the returned reference stays valid. The values are
    // matched to BackgroundPicture's members by position alone, so a member added or moved there
    // means changing each row here.
    static const std::vector<Misc::BackgroundPicture> list = {
        {"Dawn Meadow", Color::FromHex("#f3b98a"), Color::FromHex("#fde7c4"), Color::FromHex("#fff3d6"), {14, 9}, 3.2f,
         Color::FromHex("#b59a8c"), Color::FromHex("#7f8f6a"), 9, 4.5f, 0.6f},
        {"Dusk Canyon", Color::FromHex("#6a4c7a"), Color::FromHex("#e59a6b"), Color::FromHex("#ffd58a"), {-10, 4}, 4.0f,
         Color::FromHex("#9c5a5a"), Color::FromHex("#6e3f47"), 11, 5.5f, 1.8f},
        {"Grey Steppe", Color::FromHex("#8ea3b5"), Color::FromHex("#d6dde2"), Color::FromHex("#f2f4f0"), {20, 11}, 2.6f,
         Color::FromHex("#9aa7a8"), Color::FromHex("#6f7f76"), 7, 3.5f, 1.0f},
    };
    return list;
}

} // namespace Valdrin::Content
