/*
 * Turns the templates the fight uses into flat lists of shapes that the screens can draw. Each
 * look is instantiated in a scratch world, captured, and thrown away with that world, so only the
 * shape data comes back. ItemPictures gives one list per id of a kind; RewardPicture picks or
 * captures the one look that fits a reward.
 */
#include "game/content/item_pictures.hpp"

#include "engine/core/world.hpp"
#include "game/content/gear_templates.hpp"
#include "game/content/pickup_templates.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_limits.hpp"

namespace Valdrin::Content {

namespace GameConst = Utilities::GameConst;
using Utilities::StuffType;

namespace {

// Builds each look in a world of its own, so the scene being built never sees the pieces.
std::vector<std::vector<Engine::PictureShape>> Capture(int count,
                                                       const std::function<Engine::Template(int)>& look) {
    std::vector<std::vector<Engine::PictureShape>> pictures;
    // One scratch world serves all the ids and lasts until the return. Each look is placed at the
    // origin without rotation and captured before the next one is made.
    Engine::World scratch;
    for (int id = 0; id < count; ++id) {
        Engine::SceneObject* o = scratch.Instantiate(look(id), {}, 0);
        pictures.push_back(Engine::CapturePicture(*o));
    }
    return pictures;
}

std::vector<Engine::PictureShape> CaptureOne(const Engine::Template& look) {
    Engine::World scratch;
    return Engine::CapturePicture(*scratch.Instantiate(look, {}, 0));
}

// Six coins stacked three, two, one; the higher rows drawn over the lower.
std::vector<Engine::PictureShape> CoinPile() {
    // Captured once, on the first call; later calls copy the finished list.
    static const std::vector<Engine::PictureShape> pile = [] {
        const std::vector<Engine::PictureShape> coin = CaptureOne(CoinTemplate());
        const Engine::Vec2 at[] = {{-1, 0}, {0, 0}, {1, 0}, {-0.5f, 0.8f}, {0.5f, 0.8f}, {0, 1.6f}};
        std::vector<Engine::PictureShape> shapes;
        int row = 0;
        for (const Engine::Vec2 offset : at) {
            for (Engine::PictureShape shape : coin) {
                shape.Offset = shape.Offset + offset;
                // `row` counts coins, not rows, so the six coins are raised by 0, 10, 20 and so on
                // up to 50. A coin's own discs span only four orders (60 to 64 in BuildCoin), so a
                // step of ten keeps each coin whole and draws it over the ones before.
                shape.SortingOrder += 10 * row;
                shapes.push_back(shape);
            }
            ++row;
        }
        return shapes;
    }();
    return pile;
}

} // namespace

RewardPictureLook RewardPicture(const Data::RewardData& reward,
                                const std::vector<std::vector<Engine::PictureShape>>& weapons) {
    using Utilities::RewardType;
    switch (reward.type) {
    case RewardType::Item:
        return {CaptureOne(PowerUpPickupTemplate(reward._id)), 0};
    case RewardType::CraftWeapon:
        // The id indexes `weapons` directly. One outside the list, such as 5 when there are five
        // pictures, gives an empty look instead of a read past the end.
        if (reward._id >= 0 && static_cast<size_t>(reward._id) < weapons.size())
            return {weapons[static_cast<size_t>(reward._id)], WEAPON_PICTURE_ANGLE};
        return {};
    case RewardType::Gold:
        return {CoinPile(), 0};
    default:
        return {};
    }
}

// Any kind other than helmet or shield gets the weapons, whose number follows the projectile list
// and not a constant.
std::vector<std::vector<Engine::PictureShape>> ItemPictures(StuffType kind) {
    switch (kind) {
    case StuffType::Helmet:
        return Capture(GameConst::NUMBER_HELMET, HelmetArtTemplate);
    case StuffType::Shield:
        return Capture(GameConst::NUMBER_SHIELD, ShieldArtTemplate);
    default: {
        // Held in a local because the lambda refers to it while Capture runs.
        const auto weapons = PlayerProjectiles();
        return Capture(static_cast<int>(weapons->Projectiles.size()),
                       [&](int id) { return weapons->Projectiles[static_cast<size_t>(id)].PrefabTemp; });
    }
    }
}

} // namespace Valdrin::Content
