#include "game/content/item_pictures.hpp"

#include "engine/core/world.hpp"
#include "game/content/gear_templates.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_const.hpp"

namespace Valdrin::Content {

using Utilities::GameConst;
using Utilities::StuffType;

namespace {

// Builds each look in a world of its own, so the scene being built never sees the pieces.
std::vector<std::vector<Engine::PictureShape>> Capture(int count,
                                                       const std::function<Engine::Template(int)>& look) {
    std::vector<std::vector<Engine::PictureShape>> pictures;
    Engine::World scratch;
    for (int id = 0; id < count; ++id) {
        Engine::SceneObject* o = scratch.Instantiate(look(id), {}, 0);
        pictures.push_back(Engine::CapturePicture(*o));
    }
    return pictures;
}

} // namespace

std::vector<std::vector<Engine::PictureShape>> ItemPictures(StuffType kind) {
    switch (kind) {
    case StuffType::Helmet:
        return Capture(GameConst::NUMBER_HELMET, HelmetArtTemplate);
    case StuffType::Shield:
        return Capture(GameConst::NUMBER_SHIELD, ShieldArtTemplate);
    default: {
        const auto weapons = PlayerProjectiles();
        return Capture(static_cast<int>(weapons->Projectiles.size()),
                       [&](int id) { return weapons->Projectiles[static_cast<size_t>(id)].PrefabTemp; });
    }
    }
}

} // namespace Valdrin::Content
