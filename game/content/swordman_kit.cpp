/*
 * Turns an enemy rag-doll into a sword fighter and supplies the clips that drive its blows. Timing
 * lives in the animation: the idle clip's "ready" event starts an attack, and the attack clip's
 * "swing" and "swing_end" events bound the time the blade can strike. SwordmanKit ties those event
 * names to the controller and the role, so the names in the clips and in the handlers must match.
 * The rig and the role's animator have to exist before it runs.
 */
#include "game/content/swordman_kit.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/content/fighter_rig.hpp"
#include "game/content/layers.hpp"
#include "game/enemies/swordman_attack.hpp"
#include "game/enemies/swordman_controller.hpp"
#include "game/enemies/swordman_role.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Content {

using Engine::AnimationClip;
using Engine::AnimationTrack;
using Engine::Ease;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

namespace {

constexpr float TORSO_Y = 2.2f;    // the rig's torso height
constexpr float ARM_REST = 50;     // the sword held forward and down
constexpr float ARM_RAISED = -125; // wound up behind the head
constexpr float ARM_FOLLOW_THROUGH = 35;
constexpr float BLOW_START = 0.3f; // s into the blow: the blade goes live at the top of the wind-up
constexpr float BLOW_END = 0.46f;  // ... and dead again past the follow-through
constexpr float READY_AT = 0.5f;   // s of standing before the next blow
constexpr float BLADE_LENGTH = 2.2f;

AnimationTrack Rotation(const char* part, std::initializer_list<Engine::Keyframe<float>> keys) {
    AnimationTrack t;
    t.Part = part;
    t.Rotation = keys;
    return t;
}

// Goes from rest to the lift at half time and back, so a looping clip joins without a jump; a
// negative lift dips. With -0.06 and 1.2 the torso sinks from 2.2 to 2.14 at 0.6 s and is back at
// 1.2 s.
AnimationTrack TorsoBob(float lift, float duration) {
    AnimationTrack t;
    t.Part = "Torso";
    const Vec2 rest{0, TORSO_Y};
    t.Position = {
        {0, rest, Ease::InOutSine}, {duration / 2, rest + Vec2{0, lift}, Ease::InOutSine}, {duration, rest}};
    return t;
}

std::shared_ptr<AnimationClip> Clip(const char* name, float duration, bool loop,
                                    std::vector<AnimationTrack> tracks) {
    auto c = std::make_shared<AnimationClip>();
    c->Name = name;
    c->Duration = duration;
    c->Loop = loop;
    c->Tracks = std::move(tracks);
    return c;
}

} // namespace

std::shared_ptr<const Engine::AnimatorController> SwordmanAnimations() {
    // Built on the first call and shared by all later ones; it is handed out as const, so no
    // swordman can alter it for the others.
    static const auto controller = [] {
        auto walk =
            Clip("walk", 0.8f, true,
                 {Rotation("LegFront", {{0, 28, Ease::InOutSine}, {0.4f, -28, Ease::InOutSine}, {0.8f, 28}}),
                  Rotation("LegBack", {{0, -28, Ease::InOutSine}, {0.4f, 28, Ease::InOutSine}, {0.8f, -28}}),
                  Rotation("ArmBack", {{0, -30, Ease::InOutSine}, {0.4f, 10, Ease::InOutSine}, {0.8f, -30}}),
                  Rotation("ArmFront", {{0, ARM_REST - 10, Ease::InOutSine},
                                        {0.4f, ARM_REST, Ease::InOutSine},
                                        {0.8f, ARM_REST - 10}}),
                  [] {
                      // The body rises twice per cycle, at 0.2 and 0.6 s, when the legs pass each
                      // other between the 28 and -28 degree ends of their stride. TorsoBob lifts
                      // only once, so the track is written out here.
                      AnimationTrack t;
                      t.Part = "Torso";
                      const Vec2 rest{0, TORSO_Y};
                      t.Position = {{0, rest, Ease::InOutSine},
                                    {0.2f, rest + Vec2{0, 0.12f}, Ease::InOutSine},
                                    {0.4f, rest, Ease::InOutSine},
                                    {0.6f, rest + Vec2{0, 0.12f}, Ease::InOutSine},
                                    {0.8f, rest}};
                      return t;
                  }()});
        auto idle = Clip(
            "idle", 1.2f, true,
            {TorsoBob(-0.06f, 1.2f),
             Rotation(
                 "ArmFront",
                 {{0, ARM_REST, Ease::InOutSine}, {0.6f, ARM_REST + 6, Ease::InOutSine}, {1.2f, ARM_REST}}),
             Rotation("ArmBack", {{0, -12, Ease::InOutSine}, {0.6f, -18, Ease::InOutSine}, {1.2f, -12}})});
        // This event closes the fighting loop: attack falls back to idle, and half a second of
        // standing later StartAttack is called again.
        idle->Events = {{READY_AT, "ready"}};
        // The arm winds up from 50 to -125 degrees by 0.3 s, cuts down to 35 by 0.44 s and settles
        // at 50 by 0.75 s. The live window of 0.3 to 0.46 s thus covers the whole cut and 0.02 s
        // after it.
        auto attack = Clip("attack", 0.75f, false,
                           {Rotation("ArmFront", {{0, ARM_REST, Ease::OutQuad},
                                                  {BLOW_START, ARM_RAISED, Ease::Linear},
                                                  {BLOW_START + 0.14f, ARM_FOLLOW_THROUGH, Ease::InOutSine},
                                                  {0.75f, ARM_REST}}),
                            Rotation("Torso", {{0, 0, Ease::OutQuad},
                                               {BLOW_START, -10, Ease::Linear},
                                               {BLOW_START + 0.14f, 12, Ease::InOutSine},
                                               {0.75f, 0}}),
                            Rotation("ArmBack", {{0, -12, Ease::OutQuad},
                                                 {BLOW_START, -60, Ease::Linear},
                                                 {BLOW_START + 0.14f, 20, Ease::InOutSine},
                                                 {0.75f, -12}})});
        attack->Events = {{BLOW_START, "swing"}, {BLOW_END, "swing_end"}};
        auto hit =
            Clip("hit", 0.32f, false,
                 {Rotation("Torso", {{0, 0, Ease::OutQuad}, {0.08f, -12, Ease::InOutSine}, {0.32f, 0}}),
                  Rotation("Head", {{0, 0, Ease::OutQuad}, {0.08f, -14, Ease::InOutSine}, {0.32f, 0}})});
        auto cheer = Clip(
            "congrat", 0.7f, true,
            {Rotation("ArmFront", {{0, -100, Ease::InOutSine}, {0.35f, -120, Ease::InOutSine}, {0.7f, -100}}),
             Rotation("ArmBack", {{0, -150, Ease::InOutSine}, {0.35f, -170, Ease::InOutSine}, {0.7f, -150}}),
             TorsoBob(0.25f, 0.7f)});
        auto c = std::make_shared<Engine::AnimatorController>();
        c->States = {{Control::SwordmanController::WALK_STATE, walk, 1},
                     {"idle", idle, 1},
                     {Control::SwordmanController::ATTACK_STATE, attack, 1},
                     {Control::SwordmanController::HIT_STATE, hit, 1},
                     {"congrat", cheer, 1}};
        c->DefaultState = Control::SwordmanController::WALK_STATE;
        // The attack trigger has a row only from idle, so a walking swordman has to reach idle
        // before it can strike. Attack and hit need no trigger to go back to idle.
        c->Transitions = {
            {"", GameConst::HIT_TRIGGER, Control::SwordmanController::HIT_STATE, 0.03f, true},
            {Control::SwordmanController::HIT_STATE, "", "idle", 0.1f},
            {"idle", GameConst::ATTACK_TRIGGER, Control::SwordmanController::ATTACK_STATE, 0.05f},
            {Control::SwordmanController::ATTACK_STATE, "", "idle", 0.1f},
            {"", GameConst::CONGRAT_TRIGGER, "congrat", 0.15f, false},
            {"congrat", GameConst::CONTINUE_TRIGGER, "idle", 0.15f},
            {"", GameConst::IDLE_TRIGGER, "idle", 0.15f, false}};
        return c;
    }();
    return controller;
}

void SwordmanKit(SceneObject& root, const FighterRig& rig, Role::SwordmanRole& role,
                 Engine::Color bladeColor) {
    Engine::World& w = root.GetWorld();
    const auto& pal = Engine::Palette::Default();
    // It walks on the ground, so it brings no stone to stand on.
    if (Engine::SceneObject* stone = role.stand.Get()) {
        w.Destroy(stone);
        // Drops the reference along with the object, so the role does not keep pointing at a
        // destroyed stone.
        role.stand.Reset();
    }
    rig.Shoulder->GetTransform().SetLocalRotation(0);
    // The same angle the idle and attack clips start from, so the arm does not jump when they take
    // over.
    rig.ArmFront->GetTransform().SetLocalRotation(ARM_REST);

    // The sword lies along the arm, its grip in the fist; it has its own body so that its
    // trigger is tested against the fighters' parts rather than being one more part of the arm.
    SceneObject* sword = w.CreateObject("Sword", rig.ArmFront);
    sword->SetTag(GameConst::WEAPON_TAG);
    sword->SetLayer(Layers::BLADE);
    // The hand's local position is used as the sword's own, which holds only while both hang
    // directly from the front arm.
    sword->GetTransform().SetLocalPosition(rig.Hand->GetTransform().LocalPosition());
    auto* body =
        sword->AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic});
    auto* collider = sword->AddComponent<Engine::CapsuleCollider>(
        Vec2{-0.25f, 0}, Vec2{-BLADE_LENGTH, 0}, 0.14f,
        Engine::ColliderDef{.IsTrigger = true, .Density = 0, .DetectNonDynamic = true});
    // Off until a blow, since the sword is held out in front while walking and would trigger on
    // fighters it merely brushes.
    collider->SetEnabled(false);
    auto shape = [&](ShapeKind kind, int order, Engine::Color fill) {
        auto* s = sword->AddComponent<Engine::ShapeRenderer>();
        s->Kind = kind;
        s->SortingOrder = order;
        s->Fill = fill;
        s->Outline = pal.Outline;
        s->OutlineWidth = 0.04f;
        return s;
    };
    // The drawn tip lies at -2.3 and the trigger capsule ends at -2.2 plus its 0.14 radius, so the
    // reach is about what the player sees. Change BLADE_LENGTH and both follow.
    auto* blade = shape(ShapeKind::Polygon, 16, bladeColor);
    blade->Points = {{-0.15f, 0.11f},
                     {-BLADE_LENGTH + 0.25f, 0.09f},
                     {-BLADE_LENGTH - 0.1f, 0},
                     {-BLADE_LENGTH + 0.25f, -0.09f},
                     {-0.15f, -0.11f}};
    // A thin highlight on the blade: its outline is switched off because the shared 0.04 would be
    // wider than its 0.025 radius.
    auto* edge = shape(ShapeKind::Capsule, 16, bladeColor.Lighter(0.35f));
    edge->PointA = {-0.3f, 0.03f};
    edge->PointB = {-BLADE_LENGTH + 0.2f, 0.02f};
    edge->Radius = 0.025f;
    edge->OutlineWidth = 0;
    auto* guard = shape(ShapeKind::Box, 18, pal.Gold);
    guard->Offset = {-0.12f, 0};
    guard->Size = {0.14f, 0.55f};
    auto* grip = shape(ShapeKind::Capsule, 18, pal.WoodDark);
    grip->PointA = {0, 0};
    grip->PointB = {0.3f, 0};
    grip->Radius = 0.07f;

    auto* attack = sword->AddComponent<Control::SwordmanAttack>();
    attack->_collider = collider;
    attack->_body = body;
    role.WeaponTrans = sword;

    auto* controller = root.AddComponent<Control::SwordmanController>();
    controller->attackComp = attack;
    controller->WalkDrop = SWORDMAN_DROP;
    // The handlers keep raw pointers to the controller and the role, so both must live as long as
    // the animator that calls them. Without an animator none of the three is hooked up.
    if (Engine::Animator* anim = role.Anim.Get()) {
        anim->OnEvent("ready", [controller] { controller->StartAttack(); });
        anim->OnEvent("swing", [r = &role] { r->Attack(0); });
        anim->OnEvent("swing_end", [r = &role] { r->AfterAttack(); });
    }
}

} // namespace Valdrin::Content
