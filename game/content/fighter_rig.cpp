#include "game/content/fighter_rig.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/character_part.hpp"
#include "game/content/layers.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Content {

using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

namespace {

// Arms and legs: no rule reads this tag (anything but head and torso is a limb); it names the
// part in traces.
constexpr const char* LIMB_TAG = "Limb";

// Draw order inside a fighter, back to front.
enum Order { LEG_BACK = 10, ARM_BACK, TORSO, HEAD, LEG_FRONT, ARM_FRONT = 17 };

// The 0.07 outline is a starting value: callers thin it through the returned pointer, as the belt
// does with 0.04 and the eye with 0.
Engine::ShapeRenderer* Shape(SceneObject& o, ShapeKind kind, int order, Engine::Color fill, const FighterStyle& st) {
    auto* s = o.AddComponent<Engine::ShapeRenderer>();
    s->Kind = kind;
    s->SortingOrder = order;
    s->Fill = fill;
    s->Outline = st.Outline;
    s->OutlineWidth = 0.07f;
    return s;
}

// All the parts of one fighter share its group: dead, they lie on the ground and on others but
// not on each other, so the doll comes to rest and sleeps. With nothing inside the doll to
// brake them, the limbs swing from their joints: the angular damping lets a swing die out in a
// few seconds, as a limb's own weight would, instead of for ten.
Engine::RigidBody* Body(SceneObject& o, int group) {
    return o.AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic,
                                                                  .LinearDamping = 0.2f,
                                                                  .AngularDamping = 3.0f,
                                                                  .Group = group});
}

// Appends in call order: torso, back leg, front leg, back arm, head, front arm. `main` is set for
// the torso alone and `holder` for the near arm alone, the one that carries the hand.
Role::CharacterPart* Part(SceneObject& o, FighterRig& rig, bool main = false, bool holder = false) {
    auto* p = o.AddComponent<Role::CharacterPart>();
    p->_isMainBody = main;
    p->isHolderWeapon = holder;
    rig.Parts.push_back(p);
    return p;
}

// `anchor` is a point on the jointed part: {0, 0} is a limb's own pivot, while the head passes a
// point below its centre.
void Hinge(SceneObject& o, Engine::RigidBody* torso, Vec2 anchor, float lower, float upper) {
    o.AddComponent<Engine::HingeJoint>(
        Engine::HingeJointDef{.ConnectedBody = torso, .Anchor = anchor, .UseLimits = true, .LowerAngle = lower, .UpperAngle = upper});
}

// A limb hanging from its pivot: a capsule from the pivot down `length`, with a joint to the torso.
SceneObject* Limb(Engine::World& w, SceneObject& parent, const char* name, Vec2 pivot, float length, float radius,
                  Engine::Color fill, int order, const FighterStyle& st, FighterRig& rig, Engine::RigidBody* torso,
                  float lower, float upper) {
    SceneObject* limb = w.CreateObject(name, &parent);
    limb->SetTag(LIMB_TAG);
    limb->SetLayer(Layers::FIGHTER);
    limb->GetTransform().SetLocalPosition(pivot);
    Body(*limb, torso->Definition().Group);
    limb->AddComponent<Engine::CapsuleCollider>(Vec2{0, 0}, Vec2{0, -length}, radius,
                                                Engine::ColliderDef{.IsTrigger = true});
    auto* s = Shape(*limb, ShapeKind::Capsule, order, fill, st);
    s->PointA = {0, 0};
    s->PointB = {0, -length};
    s->Radius = radius;
    Part(*limb, rig);
    Hinge(*limb, torso, {0, 0}, lower, upper);
    return limb;
}

} // namespace

FighterRig BuildFighter(SceneObject& root, const FighterStyle& st) {
    Engine::World& w = root.GetWorld();
    FighterRig rig;
    const float f = st.Facing;
    root.GetTransform().SetLocalScale({st.Scale, st.Scale});

    SceneObject* torso = w.CreateObject("Torso", &root);
    torso->SetTag(GameConst::BODY_TAG);
    torso->SetLayer(Layers::FIGHTER);
    torso->GetTransform().SetLocalPosition({0, 2.2f});
    static int lastGroup = 0;
    Engine::RigidBody* torsoBody = Body(*torso, ++lastGroup);
    torso->AddComponent<Engine::CapsuleCollider>(Vec2{0, -0.45f}, Vec2{0, 0.55f}, 0.5f,
                                                 Engine::ColliderDef{.IsTrigger = true});
    auto* chest = Shape(*torso, ShapeKind::Capsule, TORSO, st.Cloth, st);
    chest->PointA = {0, -0.45f};
    chest->PointB = {0, 0.55f};
    chest->Radius = 0.5f;
    SceneObject* belt = w.CreateObject("Belt", torso);
    auto* beltShape = Shape(*belt, ShapeKind::Box, TORSO, st.Trim, st);
    beltShape->Offset = {0, -0.42f};
    beltShape->Size = {1.02f, 0.22f};
    beltShape->OutlineWidth = 0.04f;
    rig.Torso = torso;
    Part(*torso, rig, true);

    // Legs and the far arm hang from the torso; the near arm hangs from the aiming shoulder.
    Limb(w, *torso, "LegBack", {-0.16f * f, -0.6f}, 1.45f, 0.24f, st.ClothDark, LEG_BACK, st, rig, torsoBody, -50, 50);
    Limb(w, *torso, "LegFront", {0.16f * f, -0.6f}, 1.45f, 0.24f, st.Cloth.Darker(0.12f), LEG_FRONT, st, rig, torsoBody,
         -50, 50);
    SceneObject* armBack =
        Limb(w, *torso, "ArmBack", {-0.12f * f, 0.5f}, 1.15f, 0.19f, st.ClothDark, ARM_BACK, st, rig, torsoBody, -90, 90);
    armBack->GetTransform().SetLocalRotation(12 * f);

    SceneObject* head = w.CreateObject("Head", torso);
    head->SetTag(GameConst::HEAD_TAG);
    head->SetLayer(Layers::FIGHTER);
    head->GetTransform().SetLocalPosition({0.05f * f, 1.5f});
    Body(*head, torsoBody->Definition().Group);
    head->AddComponent<Engine::CircleCollider>(0.55f, Engine::ColliderDef{.IsTrigger = true});
    Shape(*head, ShapeKind::Circle, HEAD, st.Skin, st)->Radius = 0.55f;
    auto* hair = Shape(*head, ShapeKind::Polygon, HEAD, st.Hair, st);
    hair->Points = {{-0.55f * f, 0.05f}, {-0.4f * f, 0.42f}, {0, 0.56f}, {0.36f * f, 0.44f}, {0.5f * f, 0.22f},
                    {0.05f * f, 0.3f}, {-0.35f * f, 0.12f}};
    hair->OutlineWidth = 0.04f;
    auto* nose = Shape(*head, ShapeKind::Circle, HEAD, st.Skin.Darker(0.06f), st);
    nose->Offset = {0.52f * f, -0.06f};
    nose->Radius = 0.12f;
    nose->OutlineWidth = 0.04f;
    auto* eye = Shape(*head, ShapeKind::Circle, HEAD, st.Outline, st);
    eye->Offset = {0.26f * f, 0.08f};
    eye->Radius = 0.075f;
    eye->OutlineWidth = 0;
    Part(*head, rig);
    Hinge(*head, torsoBody, {0, -0.4f}, -35, 35);
    rig.Head = head;
    rig.HeadPart = rig.Parts.back();
    rig.HelmetHolder = w.CreateObject("HelmetHolder", head);
    rig.HelmetHolder->GetTransform().SetLocalPosition({0, 0.08f});

    SceneObject* shoulder = w.CreateObject("Shoulder", torso);
    shoulder->GetTransform().SetLocalPosition({0.1f * f, 0.48f});
    rig.Shoulder = shoulder;
    SceneObject* arm = w.CreateObject("ArmFront", shoulder);
    arm->SetTag(LIMB_TAG);
    arm->SetLayer(Layers::FIGHTER);
    Body(*arm, torsoBody->Definition().Group);
    arm->AddComponent<Engine::CapsuleCollider>(Vec2{0, 0}, Vec2{1.2f * f, 0}, 0.19f, Engine::ColliderDef{.IsTrigger = true});
    auto* armShape = Shape(*arm, ShapeKind::Capsule, ARM_FRONT, st.Cloth.Lighter(0.08f), st);
    armShape->PointA = {0, 0};
    armShape->PointB = {1.2f * f, 0};
    armShape->Radius = 0.19f;
    auto* fist = Shape(*arm, ShapeKind::Circle, ARM_FRONT, st.Skin, st);
    fist->Offset = {1.25f * f, 0};
    fist->Radius = 0.21f;
    Part(*arm, rig, false, true);
    Hinge(*arm, torsoBody, {0, 0}, -150, 150);
    rig.ArmFront = arm;

    SceneObject* hand = w.CreateObject("Hand", arm);
    hand->GetTransform().SetLocalPosition({1.3f * f, 0});
    // The throw leaves 60 degrees above the arm's line, so a level arm throws up and forward.
    hand->GetTransform().SetLocalRotation(f > 0 ? GameConst::ANGLE_THRESHOLD : 180 - GameConst::ANGLE_THRESHOLD);
    rig.Hand = hand;

    rig.ShieldHolder = w.CreateObject("ShieldHolder", torso);
    rig.ShieldHolder->GetTransform().SetLocalPosition({0.72f * f, 0.05f});
    return rig;
}

} // namespace Valdrin::Content
