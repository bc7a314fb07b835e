/*
 * Builds templates for the five ordinary enemies and the five bosses, and hands them to the
 * level's enemy list. A template pairs a name with a function that dresses an empty root, so
 * making one creates nothing in the world until it is built. Archers are assembled here: Enemy
 * fills a FighterRig, then ArcherKit hangs bow, arrow and hand on it and wires them to the role
 * and controller. Casters, wizards and bombers come from their own kit functions, while the
 * swordman boss reruns the ordinary swordman template and alters the result.
 */
#include "game/content/enemy_templates.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/hp_bar_manager.hpp"
#include "game/content/animations.hpp"
#include "game/content/enemy_kit.hpp"
#include "game/content/fighter_rig.hpp"
#include "game/content/layers.hpp"
#include "game/content/swordman_kit.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/enemies/archer.hpp"
#include "game/enemies/archer_role.hpp"
#include "game/enemies/swordman_role.hpp"
#include "game/foundation/content_ids.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
using Utilities::CommonEnemyType;

namespace {

// Geometry of the bow, in the bow arm's frame (the arm points along -x).
constexpr float BOW_ARM_TILT = -30;   // the bow arm is raised this much when the torso is level
// The lower tip is this point with y negated. Its x is also the line of the undrawn string, so a
// full draw moves the pull point 0.65, from -1.0 to -0.35.
constexpr Vec2 BOW_TIP{-1.0f, 0.95f}; // point 0 of the string
constexpr Vec2 PULL_DRAWN{-0.35f, 0}; // point 1, authored fully drawn

// Needs a rig that Enemy has already filled, since it dereferences ArmFront and takes the
// Shoulder. A weaponId of 0 means no specific weapon; any other value is passed on as the archer's
// own.
void ArcherKit(SceneObject& root, const FighterRig& rig, Role::ArcherRole& archer, Color bowWood, Color fletching,
               int weaponId) {
    Engine::World& w = root.GetWorld();
    const auto& pal = Engine::Palette::Default();
    rig.ArmFront->GetTransform().SetLocalRotation(BOW_ARM_TILT);

    SceneObject* bow = w.CreateObject("Bow", rig.ArmFront);
    bow->AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic});
    // Orders 18 to 21 stack bow, string, arrow and hand, in that sequence, over the front arm,
    // which the rig draws at 17.
    auto* limbs = Shape(*bow, ShapeKind::Polygon, 18, bowWood);
    limbs->Points = {{-1.0f, 1.0f}, {-1.3f, 0.6f}, {-1.48f, 0}, {-1.3f, -0.6f}, {-1.0f, -1.0f},
                     {-1.12f, -0.55f}, {-1.3f, 0}, {-1.12f, 0.55f}};
    // The string is two capsules meeting at the pull point, because one capsule is a straight line
    // and a drawn string has a corner.
    auto* string = Shape(*bow, ShapeKind::Capsule, 19, Color{235, 228, 210}, 0);
    string->Radius = 0.025f;
    string->PointA = BOW_TIP;
    string->PointB = PULL_DRAWN;
    auto* lower = Shape(*bow, ShapeKind::Capsule, 19, Color{235, 228, 210}, 0);
    lower->Radius = 0.025f;
    lower->PointA = {BOW_TIP.x, -BOW_TIP.y};
    lower->PointB = PULL_DRAWN;

    // The held arrow: its origin is the nock, on the string's pull point.
    SceneObject* arrow = w.CreateObject("HeldArrow", rig.ArmFront);
    arrow->GetTransform().SetLocalPosition({BOW_TIP.x, 0});
    arrow->AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic});
    auto* shaft = Shape(*arrow, ShapeKind::Capsule, 20, pal.Wood, 0.03f);
    shaft->PointA = {0, 0};
    shaft->PointB = {-1.7f, 0};
    shaft->Radius = 0.045f;
    auto* head = Shape(*arrow, ShapeKind::Polygon, 20, pal.Metal, 0.03f);
    head->Points = {{-1.65f, 0.12f}, {-2.0f, 0}, {-1.65f, -0.12f}};
    auto* feather = Shape(*arrow, ShapeKind::Polygon, 20, fletching, 0.02f);
    feather->Points = {{0.05f, 0}, {-0.1f, 0.14f}, {-0.4f, 0.14f}, {-0.3f, 0}, {-0.4f, -0.14f}, {-0.1f, -0.14f}};

    // The drawing hand rides on the string.
    SceneObject* hand = w.CreateObject("DrawHand", rig.ArmFront);
    hand->GetTransform().SetLocalPosition(PULL_DRAWN);
    Shape(*hand, ShapeKind::Circle, 21, pal.Skin, 0.06f)->Radius = 0.2f;

    archer.UpperTrans = rig.Shoulder;
    // The role is given the upper half of the string; the lower half copies it through
    // StringFollow below.
    archer.BowLine = string;
    archer.WeaponTrans = arrow;
    // The bow arm and string arm fields share one CharacterPart, that of the front arm, or null
    // when the rig has no parts.
    archer.ArmHoldBowTrans = rig.Parts.size() > 0 ? rig.ArmFront->GetComponent<Role::CharacterPart>() : nullptr;
    archer.ArmHoldBowLineTrans = archer.ArmHoldBowTrans;
    archer._useSpecificWeapon = weaponId != 0;
    archer._weaponId = weaponId;

    auto* controller = root.AddComponent<Control::ArcherController>();
    controller->_rHoldArm = hand;
    controller->_armRHoldStartPosX = BOW_TIP.x;
    controller->PowerPerSpeed = ARCHER_POWER_PER_SPEED;
    controller->_deltaAccuracyRate = Data::Fight().Enemies.HitRateStep;
    // Keep the lower half of the string on the pull point as it moves.
    struct StringFollow : Engine::Component {
        Engine::Ref<Engine::ShapeRenderer> From, To;
        void OnLateFrame() override {
            // Both refs are assigned after AddComponent returns, so a half-wired follower does
            // nothing. PointA is left alone and stays on the lower bow tip.
            if (From && To) To->PointB = From->PointB;
        }
    };
    auto* follow = bow->AddComponent<StringFollow>();
    follow->From = string;
    follow->To = lower;
}

// Varok, the first boss, keeps the archer's shape in heavier colours.
struct ArcherBossLook {
    FighterStyle Style;
    const char* Bow;
    const char* Fletching;
    int WeaponId;
};

// The swordman boss is the swordman template itself, marked as a boss, bigger, with a crest:
// whatever the swordman learns, its boss does too.
Engine::Template SwordmanBoss(int id) {
    return {"Boss 2", [id](SceneObject& root) {
                // Build must come first: it puts the role on the root and creates the head, and
                // the name, id and scale set afterwards replace what it left.
                SwordmanTemplate().Build(root);
                root.SetName(EnemyConfigSheet::Get(id).enemyName);
                auto* role = root.GetComponent<Role::EnemyRole>();
                role->id = id;
                role->IsBoss = true;
                // The doll's parts hang from the root, so they all grow with it: the crest's top,
                // 1.1 above the head's centre, ends up about 1.6 above it.
                root.GetTransform().SetLocalScale({1.45f, 1.45f});
                if (Engine::Transform* head = root.GetTransform().FindDeep("Head")) {
                    // Order 14 puts the crest just over the head, which is drawn at 13.
                    auto* crest =
                        Shape(head->Object(), ShapeKind::Polygon, 14, Color::FromHex("#b23a3a"), 0.04f);
                    crest->Points = {
                        {0.15f, 0.42f}, {0.4f, 0.95f}, {-0.15f, 1.1f}, {-0.7f, 0.85f}, {-0.3f, 0.38f}};
                }
            }};
}

} // namespace

const Engine::Template& ArcherTemplate() {
    // The static holds the recipe, not an archer: the lambda runs for each object built, with a
    // fresh rig that is needed just long enough to wire the components.
    static const Engine::Template t{"Archer", [](SceneObject& root) {
        FighterRig rig;
        auto* archer = Enemy<Role::ArcherRole>(root, Style("#e0b58f", "#4f7a3a", "#36562a", "#a3c26b", "#5b3a1e", 1),
                                               ENEMY_CONFIG_ARCHER, CommonEnemyType::Archer, false, rig);
        ArcherKit(root, rig, *archer, Color::FromHex("#8a5a2b"), Color::FromHex("#e8e2d0"), 0);
    }};
    return t;
}

const Engine::Template& CasterTemplate() {
    static const Engine::Template t =
        CasterKind("Caster", ENEMY_CONFIG_CASTER, false,
                   Style("#d9a77f", "#a83a32", "#6e2420", "#d9a441", "#2a2030", 1), -1);
    return t;
}

const Engine::Template& SwordmanTemplate() {
    static const Engine::Template t{"Swordman", [](SceneObject& root) {
        FighterRig rig;
        auto* swordman =
            Enemy<Role::SwordmanRole>(root, Style("#c99a74", "#8a8f98", "#5f646c", "#b23a3a", "#3b2a1a", 1),
                                      ENEMY_CONFIG_SWORDMAN, CommonEnemyType::Swordman, false, rig, SwordmanAnimations());
        SwordmanKit(root, rig, *swordman, Color::FromHex("#c9d1d9"));
    }};
    return t;
}

const Engine::Template& WizardTemplate() {
    static const Engine::Template t =
        WizardKind("Wizard", ENEMY_CONFIG_WIZARD, false,
                   Style("#e6c3a0", "#6a3f9e", "#452870", "#f0d35a", "#d8d8e0", 1), -1);
    return t;
}

const Engine::Template& BomberTemplate() {
    static const Engine::Template t =
        BomberKind("Bomber", ENEMY_CONFIG_BOMBER, false,
                   Style("#b98a66", "#c9a227", "#8a6d14", "#3a3030", "#1e1e1e", 1), -1);
    return t;
}

// One boss of each kind, in the order of their table rows.
const Engine::Template& BossTemplate(int index) {
    // The order is a contract: entry i is what BossTemplate(i) returns and what FillEnemyList puts
    // at place i, so inserting a boss in the middle shifts the ones after it.
    static const std::vector<Engine::Template> bosses = [] {
        const ArcherBossLook varok{Style("#e0b58f", "#2f5a2a", "#1f3d1c", "#d4af37", "#3a2412", 1.35f),
                                   "#5a3418", "#c0392b", 1};
        std::vector<Engine::Template> list;
        list.push_back({"Boss 0", [varok](SceneObject& root) {
                            FighterRig rig;
                            // The name is read from the config sheet when the boss is built, not
                            // when this list is made, so the sheet must be ready by then.
                            root.SetName(EnemyConfigSheet::Get(ENEMY_CONFIG_BOSS_ARCHER).enemyName);
                            auto* archer = Enemy<Role::ArcherRole>(root, varok.Style, ENEMY_CONFIG_BOSS_ARCHER,
                                                                   CommonEnemyType::Archer, true, rig);
                            ArcherKit(root, rig, *archer, Color::FromHex(varok.Bow),
                                      Color::FromHex(varok.Fletching), varok.WeaponId);
                        }});
        list.push_back(WizardKind("Boss 1", ENEMY_CONFIG_BOSS_WIZARD, true,
                                  Style("#ecc9a8", "#8a2a2a", "#5a1a1a", "#ff9a3a", "#f2e6d8", 1.3f), 1));
        list.push_back(SwordmanBoss(ENEMY_CONFIG_BOSS_SWORDMAN));
        list.push_back(CasterKind("Boss 3", ENEMY_CONFIG_BOSS_CASTER, true,
                                  Style("#c89570", "#5a1f4a", "#3a1230", "#e0c060", "#1a1010", 1.35f),
                                  CASTER_BOSS_SPEAR));
        list.push_back(BomberKind("Boss 4", ENEMY_CONFIG_BOSS_BOMBER, true,
                                  Style("#b08060", "#3a3a40", "#24242a", "#e8a030", "#c0c0c0", 1.4f), 2));
        return list;
    }();
    // An index past the end wraps round: with five bosses, 7 % 5 gives entry 2, the swordman boss.
    return bosses[static_cast<size_t>(index) % bosses.size()];
}

void FillEnemyList(Data::Scriptable::EnemyListData& list) {
    list.Archer = ArcherTemplate();
    list.Caster = CasterTemplate();
    list.Swordman = SwordmanTemplate();
    list.Wizard = WizardTemplate();
    list.Bomber = BomberTemplate();
    // Cleared first, so filling the same list twice does not double the bosses.
    list.ListBosses.clear();
    for (int i = 0; i < NUMBER_BOSS; ++i) list.ListBosses.push_back(BossTemplate(i));
}

} // namespace Valdrin::Content
