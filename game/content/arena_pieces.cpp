/*
 * Creates the fixed colliders around the play field: solid ground, four walls and a trigger far
 * below. Tags, layers and the wall's direction are what set the pieces apart for the code that
 * meets them. It keeps no pointers, and each call adds a whole new set to the world.
 */
#include "game/content/arena_pieces.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/combat/arena_bounds.hpp"
#include "game/content/arena.hpp"
#include "game/content/layers.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Content {

namespace GameConst = Utilities::GameConst;
using Utilities::WallDirection;

void PlaceArenaBounds(Engine::World& w) {
    Engine::SceneObject* ground = w.CreateObject("GroundCollider");
    ground->SetTag(GameConst::ENVIRONMENT_TAG);
    ground->SetLayer(Layers::ENVIRONMENT);
    // The box is 10 high and placed by its centre, so going down by 5 puts its top exactly on the
    // ground line: centre -17, top -12.
    ground->GetTransform().SetPosition({0, Arena::GROUND_Y - 5});
    ground->AddComponent<Engine::BoxCollider>(Engine::Vec2{400, 10}, Engine::ColliderDef{.Friction = 0.8f});
    // Projectiles that land stick in it until they fade: room for a heavy fight's worth of them.
    ground->GetTransform().ReserveChildren(Arena::MOST_STUCK_IN_GROUND);

    const WallDirection sides[] = {WallDirection::Top, WallDirection::Left, WallDirection::Right, WallDirection::Bottom};
    for (WallDirection side : sides) {
        Engine::SceneObject* wall = w.CreateObject("Wall");
        wall->SetTag(GameConst::WALL_TAG);
        wall->SetLayer(Layers::WALL);
        bool horizontal = side == WallDirection::Top || side == WallDirection::Bottom;
        // Top and bottom walls are wide strips and the side walls tall ones, each 2 thick.
        wall->AddComponent<Engine::BoxCollider>(horizontal ? Engine::Vec2{400, 2} : Engine::Vec2{2, 200});
        wall->AddComponent<Misc::Wall>()->direction = side;
    }

    Engine::SceneObject* dead = w.CreateObject("DeadZone");
    dead->SetLayer(Layers::DEAD_ZONE);
    dead->GetTransform().SetPosition({0, -60});
    // Spans y -70 to -50, well under the ground's lower face at -22. As a trigger it reports what
    // enters without stopping it.
    dead->AddComponent<Engine::BoxCollider>(Engine::Vec2{600, 20}, Engine::ColliderDef{.IsTrigger = true});
    dead->AddComponent<Misc::DeadZone>();
}

} // namespace Valdrin::Content
