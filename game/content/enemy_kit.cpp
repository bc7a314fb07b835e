/*
 * Supplies the parts that enemy templates share: outlined shapes, a colour style, the stone stand,
 * the health bar and the animator. The order matters: the rig and the body are built first, then
 * the role component is added, and WireEnemy comes last because it copies their pointers into the
 * role. The pointers are plain, and the objects behind them belong to the world.
 */
#include "game/content/enemy_kit.hpp"

#include "engine/physics/collider.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/palette.hpp"
#include "game/combat/hp_bar_manager.hpp"
#include "game/content/animations.hpp"
#include "game/content/arena.hpp"
#include "game/content/layers.hpp"
#include "game/feedback/hit_feedback.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

Engine::ShapeRenderer* Shape(SceneObject& o, ShapeKind kind, int order, Color fill, float outline) {
    auto* s = o.AddComponent<Engine::ShapeRenderer>();
    s->Kind = kind;
    s->SortingOrder = order;
    s->Fill = fill;
    s->Outline = ENEMY_OUTLINE;
    s->OutlineWidth = outline;
    return s;
}

// The braces fill FighterStyle by position, so this order has to follow the order of its fields.
// The outline and the -1 are the same for every style made here.
FighterStyle Style(const char* skin, const char* cloth, const char* dark, const char* trim, const char* hair,
                   float scale) {
    return {Color::FromHex(skin),
            Color::FromHex(cloth),
            Color::FromHex(dark),
            Color::FromHex(trim),
            Color::FromHex(hair),
            ENEMY_OUTLINE,
            -1,
            scale};
}

namespace {
SceneObject* Stand(SceneObject& root, Vec2 size, Color stone) {
    SceneObject* stand = root.GetWorld().CreateObject("Stand", &root);
    stand->SetTag(GameConst::ENVIRONMENT_TAG);
    stand->SetLayer(Layers::ENVIRONMENT);
    // Lowering the centre by half the height puts the stand's top at the root's origin, where the
    // feet are: a stand 2 high reaches from -2 to 0.
    stand->GetTransform().SetLocalPosition({0, -size.y / 2});
    stand->GetTransform().ReserveChildren(Arena::MOST_STUCK_IN_STAND);
    stand->AddComponent<Engine::BoxCollider>(size);
    float hx = size.x / 2, hy = size.y / 2;
    auto* block = Shape(*stand, ShapeKind::Polygon, 5, stone, 0.08f);
    // The corners lie on or inside the collider's box, which stays a plain rectangle, so a missile
    // can touch the box slightly outside the drawn stone.
    block->Points = {{-hx, -hy},       {hx, -hy},        {hx * 0.95f, hy * 0.75f},
                     {hx * 0.72f, hy}, {-hx * 0.7f, hy}, {-hx * 0.92f, hy * 0.8f}};
    auto* moss = Shape(*stand, ShapeKind::Box, 6, Engine::Palette::Default().GroundEdge, 0);
    // Half the strip's 0.16 height is taken off, so its upper edge is level with the block's top.
    // Its order of 6 draws it over the stone at 5.
    moss->Offset = {0, hy - 0.08f};
    moss->Size = {size.x * 0.8f, 0.16f};
    return stand;
}
} // namespace

EnemyBody BuildEnemyBody(SceneObject& root, bool boss,
                         std::shared_ptr<const Engine::AnimatorController> animations) {
    root.SetTag(GameConst::ENEMY_TAG);
    EnemyBody body;
    body.Stand = Stand(root, {3.0f, 2.0f}, Color::FromHex(boss ? "#6f6a74" : "#8d8276"));
    body.BarHolder = root.GetWorld().CreateObject("HpBar", &root);
    body.BarHolder->GetTransform().SetLocalPosition({0, 5.5f});
    body.Bar = body.BarHolder->AddComponent<Engine::BarRenderer>();
    body.Bar->SortingOrder = 40;
    // A null argument falls back to the fighters' shared controller, so callers without their own
    // animations can leave it out.
    body.Anim = root.AddComponent<Engine::Animator>(animations ? std::move(animations) : FighterAnimations());
    return body;
}

void WireEnemy(SceneObject& root, Role::EnemyRole& role, const EnemyBody& body, const FighterRig& rig) {
    role.Anim = body.Anim;
    role.stand = body.Stand;
    // Parts are appended, so wiring the same role twice would list each part twice.
    for (auto* p : rig.Parts)
        role.BodyPart.emplace_back(p);
    role.TheHeadPart = rig.HeadPart;
    role.HelmetTrans = rig.HelmetHolder;
    role.ShieldTrans = rig.ShieldHolder;
    auto* hp = root.AddComponent<UI::HpBarManager>();
    hp->_hpCanvas = body.BarHolder;
    hp->_barHp = body.Bar;
    root.AddComponent<Feedback::HitFeedback>();
}

} // namespace Valdrin::Content
