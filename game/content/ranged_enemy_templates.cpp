#include "engine/physics/rigid_body.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/palette.hpp"
#include "game/content/animations.hpp"
#include "game/content/enemy_kit.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/projectile_templates.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/enemies/bomber.hpp"
#include "game/enemies/caster.hpp"
#include "game/enemies/flicker.hpp"
#include "game/enemies/wizard.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
using Utilities::CommonEnemyType;

namespace {

// The throwing arm is raised this much (negative lifts a left-facing arm) and the held weapon's
// frame, which points along the throw at rotation 0, sits in the fist this much above level.
// The pivot is that tilt and the upper body turns on top of it, so an aimed throw leaves between
// twice the tilt and the tilt plus the largest angle: the power factors are tuned for that band.
constexpr float CASTER_ARM_RAISE = -35;
constexpr float CASTER_HOLD_TILT = -4;
constexpr float BOMBER_ARM_RAISE = -35;
constexpr float BOMBER_HOLD_TILT = -12;
constexpr Vec2 FIST{-1.25f, 0};

// Launch force per m/s of solved horizontal speed. A force acts for one 0.02 s step and pushes
// along the facing while the solvers speak of the horizontal speed, so each is tuned for a
// typical angle of its kind (spears fly some 15 degrees off level, fireballs rise 0 to 30).
constexpr float CASTER_POWER_PER_SPEED = 50 * SPEAR_MASS / 0.966f;
constexpr float WIZARD_POWER_PER_SPEED = 50 * FIREBALL_MASS / 0.966f / 0.975f;

// Everything the enemy's role holds in its fist: a kinematic frame that falls with the hand.
SceneObject* HeldFrame(SceneObject& arm, const char* name, float armRaise, float tilt) {
    SceneObject* held = arm.GetWorld().CreateObject(name, &arm);
    held->GetTransform().SetLocalPosition(FIST);
    held->GetTransform().SetLocalRotation(tilt - armRaise);
    held->AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic});
    return held;
}

SceneObject* Piece(SceneObject& parent, const char* name, Vec2 at = {}) {
    SceneObject* o = parent.GetWorld().CreateObject(name, &parent);
    o->GetTransform().SetLocalPosition(at);
    return o;
}

void NameBoss(SceneObject& root, int id, bool boss) {
    if (boss) root.SetName(EnemyConfigSheet::Get(id).enemyName);
}

// A headband with trailing ends, and a quiver of spare spears across the back.
void CasterLook(const FighterRig& rig, const FighterStyle& st) {
    SceneObject* band = Piece(*rig.Head, "Headband");
    auto* cloth = Shape(*band, ShapeKind::Box, 14, st.Trim, 0.04f);
    cloth->Offset = {0, 0.18f};
    cloth->Size = {1.12f, 0.2f};
    auto* tail = Shape(*band, ShapeKind::Polygon, 14, st.Trim.Darker(0.15f), 0.03f);
    tail->Points = {{0.5f, 0.22f}, {0.95f, 0.05f}, {0.9f, -0.12f}, {0.5f, 0.1f}};
    SceneObject* quiver = Piece(*rig.Torso, "Quiver", {0.45f, 0.1f});
    quiver->GetTransform().SetLocalRotation(-20);
    auto* sack = Shape(*quiver, ShapeKind::Box, 9, st.ClothDark.Darker(0.2f), 0.05f);
    sack->Size = {0.42f, 1.1f};
    for (float dx : {-0.1f, 0.08f}) {
        auto* shaft = Shape(*quiver, ShapeKind::Capsule, 8, Color::FromHex("#8a6a44"), 0.03f);
        shaft->PointA = {dx, 0.4f};
        shaft->PointB = {dx, 1.5f};
        shaft->Radius = 0.05f;
        auto* tip = Shape(*quiver, ShapeKind::Polygon, 8, Engine::Palette::Default().Metal, 0.03f);
        tip->Points = {{dx - 0.1f, 1.45f}, {dx, 1.8f}, {dx + 0.1f, 1.45f}};
    }
}

// Goggles on the brow, a bandolier with two spare bombs on the belt.
void BomberLook(const FighterRig& rig, const FighterStyle& st) {
    SceneObject* goggles = Piece(*rig.Head, "Goggles");
    auto* strap = Shape(*goggles, ShapeKind::Box, 14, Color::FromHex("#3a2a1a"), 0.03f);
    strap->Offset = {0, 0.22f};
    strap->Size = {1.14f, 0.14f};
    auto* lens = Shape(*goggles, ShapeKind::Circle, 14, Color::FromHex("#9ad0e0"), 0.05f);
    lens->Offset = {-0.3f, 0.24f};
    lens->Radius = 0.16f;
    SceneObject* belt = Piece(*rig.Torso, "Bandolier");
    auto* sash = Shape(*belt, ShapeKind::Polygon, 12, st.Trim, 0.04f);
    sash->Points = {{-0.45f, 0.5f}, {-0.25f, 0.62f}, {0.45f, -0.32f}, {0.25f, -0.44f}};
    for (float dx : {-0.2f, 0.28f}) {
        SceneObject* spare = Piece(*rig.Torso, "SpareBomb", {dx, -0.7f});
        spare->GetTransform().SetLocalScale({0.55f, 0.55f});
        AddBombArt(*spare, 0, 13);
    }
}

// A tall bent hat with a band, a long beard and a robe over the legs.
void WizardLook(const FighterRig& rig, const FighterStyle& st) {
    SceneObject* hat = Piece(*rig.Head, "Hat");
    auto* brim = Shape(*hat, ShapeKind::Box, 14, st.ClothDark, 0.05f);
    brim->Offset = {0, 0.3f};
    brim->Size = {1.7f, 0.18f};
    auto* cone = Shape(*hat, ShapeKind::Polygon, 14, st.Cloth, 0.05f);
    cone->Points = {{-0.55f, 0.36f}, {0.55f, 0.36f}, {0.45f, 0.9f},
                    {0.75f, 1.55f},  {1.05f, 1.7f},  {0.2f, 1.2f}};
    auto* band = Shape(*hat, ShapeKind::Polygon, 14, st.Trim, 0.03f);
    band->Points = {{-0.52f, 0.38f}, {0.54f, 0.38f}, {0.51f, 0.55f}, {-0.48f, 0.55f}};
    auto* beard = Shape(*Piece(*rig.Head, "Beard"), ShapeKind::Polygon, 14, st.Hair, 0.04f);
    beard->Points = {{-0.45f, -0.15f}, {-0.1f, -0.3f},   {0.2f, -0.2f},
                     {0.05f, -0.6f},   {-0.25f, -1.05f}, {-0.4f, -0.6f}};
    auto* robe = Shape(*Piece(*rig.Torso, "Robe"), ShapeKind::Polygon, 15, st.Cloth, 0.06f);
    robe->Points = {{-0.52f, -0.35f}, {0.52f, -0.35f}, {0.78f, -1.75f}, {-0.78f, -1.75f}};
    auto* hem = Shape(*Piece(*rig.Torso, "Hem"), ShapeKind::Box, 15, st.Trim, 0.04f);
    hem->Offset = {0, -1.68f};
    hem->Size = {1.5f, 0.16f};
}

// The staff points along its local +x: the hand holds it near the back end, the orb on the tip
// is where the fireball leaves.
SceneObject* Staff(SceneObject& arm, const FighterStyle& st, Role::WizardRole& wizard) {
    SceneObject* staff = arm.GetWorld().CreateObject("Staff", &arm);
    staff->GetTransform().SetLocalPosition(FIST);
    staff->GetTransform().SetLocalRotation(165);
    staff->AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic});
    auto* wood = Shape(*staff, ShapeKind::Capsule, 16, Color::FromHex("#6b4a2a"), 0.04f);
    wood->PointA = {-0.9f, 0};
    wood->PointB = {2.0f, 0};
    wood->Radius = 0.08f;
    auto* glow = Shape(*staff, ShapeKind::Circle, 18, st.Trim.WithAlpha(90), 0);
    glow->Offset = {2.2f, 0};
    glow->Radius = 0.55f;
    wizard.CastGlow = glow;
    auto* orb = Shape(*staff, ShapeKind::Circle, 18, st.Trim.Lighter(0.3f), 0.05f);
    orb->Offset = {2.2f, 0};
    orb->Radius = 0.27f;
    SceneObject* muzzle = Piece(*staff, "Muzzle", {2.2f, 0});
    muzzle->GetTransform().SetLocalRotation(180);
    wizard.Muzzle = muzzle;
    return staff;
}

} // namespace

Engine::Template CasterKind(const char* name, int id, bool boss, const FighterStyle& style, int weaponId) {
    return {name, [=](SceneObject& root) {
                FighterRig rig;
                auto* caster = Enemy<Role::CasterRole>(root, style, id, CommonEnemyType::Caster, boss, rig);
                NameBoss(root, id, boss);
                CasterLook(rig, style);
                rig.ArmFront->GetTransform().SetLocalRotation(CASTER_ARM_RAISE);
                caster->UpperBodyTrans = rig.Shoulder;
                caster->WeaponTrans =
                    HeldFrame(*rig.ArmFront, "HeldWeapon", CASTER_ARM_RAISE, CASTER_HOLD_TILT);
                caster->_startMinAngle = -30;
                caster->_startMaxAngle = 15;
                caster->_useSpecificWeapon = weaponId >= 0;
                caster->_weaponId = weaponId;
                auto* equipment = root.AddComponent<Role::CasterEquipment>();
                equipment->_projectileData = CasterProjectiles();
                caster->_equipment = equipment;
                auto* controller = root.AddComponent<Control::CasterController>();
                controller->PowerPerSpeed = CASTER_POWER_PER_SPEED;
                controller->_baseHitRate =
                    boss ? Data::Fight().Enemies.RangedBossHitRate : Data::Fight().Enemies.RangedHitRate;
                controller->_deltaAccuracyRate = Data::Fight().Enemies.HitRateStep;
            }};
}

Engine::Template BomberKind(const char* name, int id, bool boss, const FighterStyle& style, int weaponId) {
    return {name, [=](SceneObject& root) {
                FighterRig rig;
                auto* bomber = Enemy<Role::BomberRole>(root, style, id, CommonEnemyType::Bomber, boss, rig);
                NameBoss(root, id, boss);
                BomberLook(rig, style);
                rig.ArmFront->GetTransform().SetLocalRotation(BOMBER_ARM_RAISE);
                SceneObject* held = HeldFrame(*rig.ArmFront, "HeldBomb", BOMBER_ARM_RAISE, BOMBER_HOLD_TILT);
                // The bomb sits just beyond the fist, ahead along the throw.
                AddBombArt(*Piece(*held, "Bomb", {-0.35f, 0}), weaponId >= 0 ? weaponId : 0, 18);
                bomber->UpperBodyTrans = rig.Shoulder;
                bomber->WeaponTrans = held;
                bomber->_startMinAngle = -45;
                bomber->_startMaxAngle = 8;
                bomber->_useSpecificWeapon = weaponId >= 0;
                bomber->_weaponId = weaponId;
                auto* controller = root.AddComponent<Control::BomberController>();
                controller->_baseHitRate =
                    boss ? Data::Fight().Enemies.RangedBossHitRate : Data::Fight().Enemies.RangedHitRate;
                controller->_deltaAccuracyRate = Data::Fight().Enemies.HitRateStep;
            }};
}

Engine::Template WizardKind(const char* name, int id, bool boss, const FighterStyle& style, int weaponId) {
    return {name, [=](SceneObject& root) {
                FighterRig rig;
                auto* wizard = Enemy<Role::WizardRole>(root, style, id, CommonEnemyType::Wizard, boss, rig,
                                                       WizardAnimations());
                NameBoss(root, id, boss);
                WizardLook(rig, style);
                wizard->WeaponTrans = Staff(*rig.ArmFront, style, *wizard);
                wizard->_useSpecificWeapon = weaponId >= 0;
                wizard->_weaponId = weaponId;
                auto* flicker = root.AddComponent<Misc::Flicker>();
                auto* controller = root.AddComponent<Control::WizardController>();
                controller->_flicker = flicker;
                controller->PowerPerSpeed = WIZARD_POWER_PER_SPEED;
                controller->_timeStarting = Data::Fight().Enemies.WizardFirstCast;
                // A fireball kills at a touch: they come seldom, so a new player can outlast a few.
                controller->_minTimeEachAttack =
                    boss ? Data::Fight().Enemies.WizardBossMinCast : Data::Fight().Enemies.WizardMinCast;
                controller->_maxTimeEachAttack =
                    boss ? Data::Fight().Enemies.WizardBossMaxCast : Data::Fight().Enemies.WizardMaxCast;
                // The boss's Great Fireball is seen and heard coming: the orb swells for a second.
                controller->CastWarning = boss ? Data::Fight().Enemies.WizardBossWarning : 0.0f;
                wizard->Anim->OnEvent("release", [wizard, controller] {
                    wizard->DelayAttack();
                    controller->AfterRelease();
                });
            }};
}

} // namespace Valdrin::Content
