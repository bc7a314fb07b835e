#include "game/content/enemy_templates.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/hp_bar_manager.hpp"
#include "game/content/animations.hpp"
#include "game/content/content_ids.hpp"
#include "game/content/fighter_rig.hpp"
#include "game/content/layers.hpp"
#include "game/enemies/archer.hpp"
#include "game/enemies/archer_role.hpp"
#include "game/feedback/hit_feedback.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/config_tables.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
using Utilities::CommonEnemyType;
using Utilities::GameConst;

namespace {

const Color OUTLINE{40, 32, 40};

// A kind whose own behaviour is not built yet: configured from its table row, it stands and
// takes hits.
class StandingEnemy : public Role::EnemyRole {
public:
    void LoadConfiguration() override {
        const auto& row = EnemyConfigSheet::Get(id);
        SetMaxHp(Manager::GameData::Instance().GetHp(row.maxHp, IsBoss));
        ChanceToHelmet = row.chanceToHelmet;
        ChanceToShield = row.chanceToShield;
    }
};

Engine::ShapeRenderer* Shape(SceneObject& o, ShapeKind kind, int order, Color fill, float outline = 0.05f) {
    auto* s = o.AddComponent<Engine::ShapeRenderer>();
    s->Kind = kind;
    s->SortingOrder = order;
    s->Fill = fill;
    s->Outline = OUTLINE;
    s->OutlineWidth = outline;
    return s;
}

SceneObject* Stand(SceneObject& root, Vec2 size, Color stone) {
    SceneObject* stand = root.GetWorld().CreateObject("Stand", &root);
    stand->SetTag(GameConst::ENVIRONMENT_TAG);
    stand->SetLayer(Layers::ENVIRONMENT);
    stand->GetTransform().SetLocalPosition({0, -size.y / 2});
    stand->AddComponent<Engine::BoxCollider>(size);
    float hx = size.x / 2, hy = size.y / 2;
    auto* block = Shape(*stand, ShapeKind::Polygon, 5, stone, 0.08f);
    block->Points = {{-hx, -hy}, {hx, -hy}, {hx * 0.95f, hy * 0.75f}, {hx * 0.72f, hy}, {-hx * 0.7f, hy}, {-hx * 0.92f, hy * 0.8f}};
    auto* moss = Shape(*stand, ShapeKind::Box, 6, Engine::Palette::Default().GroundEdge, 0);
    moss->Offset = {0, hy - 0.08f};
    moss->Size = {size.x * 0.8f, 0.16f};
    return stand;
}

// Rag-doll, stand, health bar, animation and the parts the enemy base needs.
template <class R>
R* Enemy(SceneObject& root, const FighterStyle& style, int id, CommonEnemyType type, bool boss, FighterRig& rig) {
    root.SetTag(GameConst::ENEMY_TAG);
    rig = BuildFighter(root, style);
    SceneObject* stand = Stand(root, {3.0f, 2.0f}, Color::FromHex(boss ? "#6f6a74" : "#8d8276"));
    SceneObject* holder = root.GetWorld().CreateObject("HpBar", &root);
    holder->GetTransform().SetLocalPosition({0, 5.5f});
    auto* bar = holder->AddComponent<Engine::BarRenderer>();
    bar->SortingOrder = 40;
    auto* anim = root.AddComponent<Engine::Animator>(FighterAnimations());
    auto* role = root.AddComponent<R>();
    role->id = id;
    role->type = type;
    role->IsBoss = boss;
    role->Anim = anim;
    role->stand = stand;
    for (auto* p : rig.Parts) role->BodyPart.emplace_back(p);
    role->TheHeadPart = rig.HeadPart;
    role->HelmetTrans = rig.HelmetHolder;
    role->ShieldTrans = rig.ShieldHolder;
    auto* hp = root.AddComponent<UI::HpBarManager>();
    hp->_hpCanvas = holder;
    hp->_barHp = bar;
    root.AddComponent<Feedback::HitFeedback>();
    return role;
}

// Geometry of the bow, in the bow arm's frame (the arm points along -x).
constexpr float BOW_ARM_TILT = -30;   // the bow arm is raised this much when the torso is level
constexpr Vec2 BOW_TIP{-1.0f, 0.95f}; // point 0 of the string
constexpr Vec2 PULL_DRAWN{-0.35f, 0}; // point 1, authored fully drawn

void ArcherKit(SceneObject& root, const FighterRig& rig, Role::ArcherRole& archer, Color bowWood, Color fletching,
               int weaponId) {
    Engine::World& w = root.GetWorld();
    const auto& pal = Engine::Palette::Default();
    rig.ArmFront->GetTransform().SetLocalRotation(BOW_ARM_TILT);

    SceneObject* bow = w.CreateObject("Bow", rig.ArmFront);
    bow->AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic});
    auto* limbs = Shape(*bow, ShapeKind::Polygon, 18, bowWood);
    limbs->Points = {{-1.0f, 1.0f}, {-1.3f, 0.6f}, {-1.48f, 0}, {-1.3f, -0.6f}, {-1.0f, -1.0f},
                     {-1.12f, -0.55f}, {-1.3f, 0}, {-1.12f, 0.55f}};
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
    archer.BowLine = string;
    archer.WeaponTrans = arrow;
    archer.ArmHoldBowTrans = rig.Parts.size() > 0 ? rig.ArmFront->GetComponent<Role::CharacterPart>() : nullptr;
    archer.ArmHoldBowLineTrans = archer.ArmHoldBowTrans;
    archer._useSpecificWeapon = weaponId != 0;
    archer._weaponId = weaponId;

    auto* controller = root.AddComponent<Control::ArcherController>();
    controller->_rHoldArm = hand;
    controller->_armRHoldStartPosX = BOW_TIP.x;
    controller->PowerPerSpeed = ARCHER_POWER_PER_SPEED;
    // Keep the lower half of the string on the pull point as it moves.
    struct StringFollow : Engine::Component {
        Engine::Ref<Engine::ShapeRenderer> From, To;
        void OnLateFrame() override {
            if (From && To) To->PointB = From->PointB;
        }
    };
    auto* follow = bow->AddComponent<StringFollow>();
    follow->From = string;
    follow->To = lower;
}

FighterStyle Style(const char* skin, const char* cloth, const char* dark, const char* trim, const char* hair, float scale) {
    return {Color::FromHex(skin), Color::FromHex(cloth), Color::FromHex(dark), Color::FromHex(trim), Color::FromHex(hair),
            OUTLINE, -1, scale};
}

Engine::Template Standing(const char* name, int id, CommonEnemyType type, FighterStyle style) {
    return {name, [=](SceneObject& root) {
                FighterRig rig;
                Enemy<StandingEnemy>(root, style, id, type, false, rig);
                rig.Shoulder->GetTransform().SetLocalRotation(60);
            }};
}

struct BossLook {
    FighterStyle Style;
    const char* Bow;
    const char* Fletching;
    int WeaponId;
};

} // namespace

const Engine::Template& ArcherTemplate() {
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
        Standing("Caster", ENEMY_CONFIG_CASTER, CommonEnemyType::Caster, Style("#d9a77f", "#7a5a9a", "#553f6e", "#d6c27a", "#2a2030", 1));
    return t;
}

const Engine::Template& SwordmanTemplate() {
    static const Engine::Template t = Standing("Swordman", ENEMY_CONFIG_SWORDMAN, CommonEnemyType::Swordman,
                                               Style("#c99a74", "#8a8f98", "#5f646c", "#b23a3a", "#3b2a1a", 1));
    return t;
}

const Engine::Template& WizardTemplate() {
    static const Engine::Template t =
        Standing("Wizard", ENEMY_CONFIG_WIZARD, CommonEnemyType::Wizard, Style("#e6c3a0", "#2f4f8f", "#223766", "#f0d35a", "#d8d8e0", 1));
    return t;
}

const Engine::Template& BomberTemplate() {
    static const Engine::Template t =
        Standing("Bomber", ENEMY_CONFIG_BOMBER, CommonEnemyType::Bomber, Style("#b98a66", "#9a5a2a", "#6e3f1c", "#3a3a3a", "#1e1e1e", 1));
    return t;
}

const Engine::Template& BossTemplate(int index) {
    static const std::vector<Engine::Template> bosses = [] {
        const BossLook looks[NUMBER_BOSS] = {
            {Style("#e0b58f", "#2f5a2a", "#1f3d1c", "#d4af37", "#3a2412", 1.35f), "#5a3418", "#c0392b", 1},
            {Style("#d8b090", "#6a2a3a", "#4a1c28", "#f08a3a", "#f2e6d8", 1.3f), "#3a2a2a", "#f08a3a", 1},
            {Style("#c89570", "#4a4f58", "#30343a", "#b0b8c0", "#2a1a10", 1.45f), "#2e2e2e", "#9aa4ae", 1},
        };
        std::vector<Engine::Template> list;
        for (int i = 0; i < NUMBER_BOSS; ++i) {
            const BossLook look = looks[i];
            const int id = BOSS_CONFIG_FIRST + i;
            list.push_back({"Boss " + std::to_string(i), [look, id](SceneObject& root) {
                                FighterRig rig;
                                auto* archer = Enemy<Role::ArcherRole>(root, look.Style, id, CommonEnemyType::Archer, true, rig);
                                root.SetName(EnemyConfigSheet::Get(id).enemyName);
                                ArcherKit(root, rig, *archer, Color::FromHex(look.Bow), Color::FromHex(look.Fletching), look.WeaponId);
                            }});
        }
        return list;
    }();
    return bosses[static_cast<size_t>(index) % bosses.size()];
}

void FillEnemyList(Data::Scriptable::EnemyListData& list) {
    list.Archer = ArcherTemplate();
    list.Caster = CasterTemplate();
    list.Swordman = SwordmanTemplate();
    list.Wizard = WizardTemplate();
    list.Bomber = BomberTemplate();
    list.ListBosses.clear();
    for (int i = 0; i < NUMBER_BOSS; ++i) list.ListBosses.push_back(BossTemplate(i));
}

} // namespace Valdrin::Content
