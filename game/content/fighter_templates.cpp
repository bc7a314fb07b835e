/*
 * Assembles the player, its two bot variants and the practice dummy from the same pieces.
 * BuildFighter makes the jointed body, Stand and HealthBar add the block and the bar, then
 * animator, role, controller and feedback go on the root and are wired to the rig. BuildPlayer
 * serves three templates that differ in which controller drives the fighter. Objects are created
 * before the components that refer to them, because the wiring is plain pointers taken while
 * building.
 */
#include "game/content/fighter_templates.hpp"

#include "engine/physics/collider.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "game/combat/hp_bar_manager.hpp"
#include "game/combat/line_controller.hpp"
#include "game/combat/player_controller.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/aim_layout.hpp"
#include "game/content/animations.hpp"
#include "game/content/arena.hpp"
#include "game/content/fighter_rig.hpp"
#include "game/content/gear_templates.hpp"
#include "game/content/layers.hpp"
#include "game/content/pool_prewarm.hpp"
#include "game/content/practice_dummy.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/enemies/player_auto_controller.hpp"
#include "game/enemies/player_skilled_controller.hpp"
#include "game/feedback/hit_feedback.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

namespace {

// A block of stone under the fighter's feet; it goes away half a second after the fighter dies.
SceneObject* Stand(SceneObject& root, Vec2 size) {
    SceneObject* stand = root.GetWorld().CreateObject("Stand", &root);
    stand->SetTag(GameConst::ENVIRONMENT_TAG);
    stand->SetLayer(Layers::ENVIRONMENT);
    // The root's origin is at the feet, so the centre drops by half the height: a block 2.0 high
    // sits at -1.0 with its top at 0.
    stand->GetTransform().SetLocalPosition({0, -size.y / 2});
    stand->GetTransform().ReserveChildren(Arena::MOST_STUCK_IN_STAND);
    stand->AddComponent<Engine::BoxCollider>(size);
    const auto& pal = Engine::Palette::Default();
    auto* block = stand->AddComponent<Engine::ShapeRenderer>();
    block->Kind = ShapeKind::Polygon;
    float hx = size.x / 2, hy = size.y / 2;
    // The drawing is cut at the corners while the collider stays a full box: on the player's 3.2
    // by 2.0 stand the top edge is drawn from -1.2 to 1.12, yet it is solid from -1.6 to 1.6.
    block->Points = {{-hx, -hy},      {hx, -hy},         {hx * 0.92f, hy * 0.8f},
                     {hx * 0.7f, hy}, {-hx * 0.75f, hy}, {-hx * 0.95f, hy * 0.7f}};
    block->Fill = Color::FromHex("#8d8276");
    block->Outline = pal.Outline;
    block->OutlineWidth = 0.08f;
    block->SortingOrder = 5;
    auto* moss = stand->AddComponent<Engine::ShapeRenderer>();
    moss->Kind = ShapeKind::Box;
    // The strip is 0.16 high, so setting its centre 0.08 below the top puts its upper edge flush
    // with the stand's.
    moss->Offset = {0, hy - 0.08f};
    moss->Size = {size.x * 0.8f, 0.16f};
    moss->Fill = pal.GroundEdge;
    moss->OutlineWidth = 0;
    moss->SortingOrder = 6;
    return stand;
}

// Returns the holder and hands back the bar by reference, since callers need both: HpBarManager
// takes the pair, and the player also resizes the bar and hangs a label on the holder.
SceneObject* HealthBar(SceneObject& root, float height, Engine::BarRenderer*& bar) {
    SceneObject* holder = root.GetWorld().CreateObject("HpBar", &root);
    holder->GetTransform().SetLocalPosition({0, height});
    bar = holder->AddComponent<Engine::BarRenderer>();
    bar->SortingOrder = 40;
    return holder;
}

const Color OUTLINE{40, 32, 40};

// The player's own health reads at a glance on a phone: a long, thick bar with the number above.
constexpr Engine::Vec2 PLAYER_BAR_SIZE{4.6f, 0.75f};
constexpr float PLAYER_HP_TEXT_HEIGHT = 1.5f;
// A hit turns the player's fighter nearly white for a blink, then back to its own colours.
constexpr Color PLAYER_FLASH{255, 236, 228};
constexpr float PLAYER_FLASH_PEAK = 0.85f;
constexpr float PLAYER_FLASH_TIME = 0.2f;

} // namespace

namespace {
// A non-null skilled wins over unattended. Its settings are copied into the controller, so the
// pointer has to stay valid just for this call. Everything but the controller is the same for the
// three kinds of player.
void BuildPlayer(SceneObject& root, bool unattended, const Control::SkilledBotSettings* skilled = nullptr) {
    Engine::World& w = root.GetWorld();
    root.SetTag(GameConst::PLAYER_TAG);
    const auto& pal = Engine::Palette::Default();
    FighterStyle style{
        pal.Skin, pal.PlayerCloth, pal.PlayerClothDark, pal.Gold, Color::FromHex("#3a2a22"), OUTLINE, 1, 1};
    FighterRig rig = BuildFighter(root, style);
    // The arm points along +x, so -10 starts it a little below level.
    rig.Shoulder->GetTransform().SetLocalRotation(-10);

    SceneObject* stand = Stand(root, {3.2f, 2.0f});

    // Beside the fighter rather than under it: a spear looks for its thrower among the
    // parents of what it touches, and must find none on the bubble.
    SceneObject* bubble = w.CreateObject("Protection");
    bubble->SetTag(GameConst::PROTECTION_TAG);
    bubble->SetLayer(Layers::PROTECTION);
    // A trigger reports contacts without blocking, and zero density adds no mass. The radius
    // matches the drawn circle below; change both together.
    bubble->AddComponent<Engine::CircleCollider>(3.0f, Engine::ColliderDef{.IsTrigger = true, .Density = 0});
    auto* glow = bubble->AddComponent<Engine::ShapeRenderer>();
    glow->Kind = ShapeKind::Circle;
    glow->Radius = 3.0f;
    glow->Fill = BUBBLE_BLUE.WithAlpha(60);
    glow->Outline = Color{170, 235, 255, 200};
    glow->OutlineWidth = 0.12f;
    glow->SortingOrder = 35;
    bubble->SetActive(false);

    SceneObject* line = w.CreateObject("Line", &root);
    auto* dots = line->AddComponent<Control::LineController>();
    for (int i = 0; i < 10; ++i) {
        SceneObject* dot = w.CreateObject("Dot", line);
        auto* s = dot->AddComponent<Engine::ShapeRenderer>();
        s->Kind = ShapeKind::Circle;
        // Dots shrink along the array, from 0.3 for the first to 0.3 - 0.012 * 9 = 0.192 for the
        // tenth.
        s->Radius = 0.3f - 0.012f * static_cast<float>(i);
        s->Outline = OUTLINE.WithAlpha(160);
        s->OutlineWidth = 0.05f;
        s->SortingOrder = 50;
        dots->pointTransArray.emplace_back(dot);
    }
    // The loop above sets no fill, so colouring has to wait until the array holds all the dots.
    ColourAimLine(*dots);
    line->SetActive(false);

    Engine::BarRenderer* bar = nullptr;
    SceneObject* barHolder = HealthBar(root, 5.5f, bar);
    bar->Size = PLAYER_BAR_SIZE;
    SceneObject* hpLabel = w.CreateObject("HpText", barHolder);
    // Half the bar plus 0.6 of the text height: 0.375 + 0.9 puts the label 1.275 above the holder,
    // clear of the bar.
    hpLabel->GetTransform().SetLocalPosition({0, PLAYER_BAR_SIZE.y / 2 + PLAYER_HP_TEXT_HEIGHT * 0.6f});
    auto* hpText = hpLabel->AddComponent<Engine::WorldText>();
    hpText->Height = PLAYER_HP_TEXT_HEIGHT;
    hpText->SortingOrder = 41;

    auto* anim = root.AddComponent<Engine::Animator>(PlayerAnimations());
    auto* role = root.AddComponent<Role::PlayerRole>();
    role->Hp = role->MaxHp = 100;
    role->Anim = anim;
    role->WeaponTrans = rig.Hand;
    role->UpperBodyTrans = rig.Shoulder;
    role->Line = dots;
    role->_protection = bubble;
    role->stand = stand;
    // The arm's range, from below level up to level: with the torso's own tilt, throws leave
    // between 5 and 60 degrees up.
    role->_startMinAngle = Data::Fight().Weapons.PlayerMinAngle;
    role->_startMaxAngle = Data::Fight().Weapons.PlayerMaxAngle;
    for (auto* p : rig.Parts)
        role->BodyPart.emplace_back(p);
    // The head is in BodyPart as well; this second pointer singles it out.
    role->TheHeadPart = rig.HeadPart;
    // The throw follows the animation rather than the input: DelayAttack runs when the clip
    // reaches "release", and ShowTempWeapon at "rearm", so retiming the clip retimes both. The
    // captured role sits on the same root as the animator.
    anim->OnEvent("release", [role] { role->DelayAttack(); });
    anim->OnEvent("rearm", [role] { role->ShowTempWeapon(); });

    auto* equipment = root.AddComponent<Role::PlayerEquipment>();
    equipment->_player = role;
    equipment->_projectileData = PlayerProjectiles();
    equipment->_stuffData = GearTemplates();
    equipment->WeaponTrans = rig.Hand;
    equipment->HelmetTrans = rig.HelmetHolder;
    equipment->SheildTrans = rig.ShieldHolder;
    equipment->ThrownPrewarm = PoolPrewarm().PlayerWeapon;

    // Exactly one controller is added. skilled is tested first because the skilled bot also passes
    // unattended as true, and would otherwise get the plain auto controller.
    if (skilled) {
        root.AddComponent<Control::PlayerSkilledController>()->Settings = *skilled;
    } else if (unattended) {
        root.AddComponent<Control::PlayerAutoController>();
    } else {
        root.AddComponent<Control::PlayerController>();
    }
    auto* hp = root.AddComponent<UI::HpBarManager>();
    hp->_hpCanvas = barHolder;
    hp->_barHp = bar;
    auto* feedback = root.AddComponent<Feedback::HitFeedback>();
    feedback->Flash = true;
    feedback->FlashColor = PLAYER_FLASH;
    feedback->FlashPeak = PLAYER_FLASH_PEAK;
    feedback->FlashTime = PLAYER_FLASH_TIME;
    feedback->PlayerTag = true;
    feedback->HpText = hpText;
}
} // namespace

const Engine::Template& PlayerTemplate() {
    static const Engine::Template t{"Player", [](SceneObject& root) { BuildPlayer(root, false); }};
    return t;
}

const Engine::Template& BotPlayerTemplate() {
    // The bots carry the same template name as the real player, so the name does not tell them
    // apart.
    static const Engine::Template t{"Player", [](SceneObject& root) { BuildPlayer(root, true); }};
    return t;
}

Engine::Template SkilledBotPlayerTemplate(const Control::SkilledBotSettings& settings) {
    // Returned by value, with no static, since each call may bring other settings. The closure
    // holds its own copy, and &settings points into that copy, so the caller's object may be gone
    // by the time a bot is built.
    return {"Player", [settings](SceneObject& root) { BuildPlayer(root, true, &settings); }};
}

const Engine::Template& DummyTemplate() {
    static const Engine::Template t{"Dummy", [](SceneObject& root) {
                                        root.SetTag(GameConst::ENEMY_TAG);
                                        const auto& pal = Engine::Palette::Default();
                                        FighterStyle style{Color::FromHex("#d9b98c"),
                                                           Color::FromHex("#b8934f"),
                                                           Color::FromHex("#8a6a36"),
                                                           pal.EnemyCloth,
                                                           Color::FromHex("#c9a86a"),
                                                           OUTLINE,
                                                           -1,
                                                           1};
                                        FighterRig rig = BuildFighter(root, style);
                                        // On a left-facing arm, 70 turns it downwards: (-1, 0)
                                        // goes to about (-0.34, -0.94), so the arm hangs near the
                                        // body.
                                        rig.Shoulder->GetTransform().SetLocalRotation(70);
                                        SceneObject* stand = Stand(root, {3.0f, 2.0f});
                                        Engine::BarRenderer* bar = nullptr;
                                        SceneObject* barHolder = HealthBar(root, 5.5f, bar);
                                        auto* anim = root.AddComponent<Engine::Animator>(FighterAnimations());
                                        // The dummy gets no controller, equipment, bubble or aim
                                        // line: PracticeDummy stands where the player has its
                                        // role, and is wired to the same rig parts.
                                        auto* dummy = root.AddComponent<PracticeDummy>();
                                        dummy->Anim = anim;
                                        dummy->stand = stand;
                                        for (auto* p : rig.Parts)
                                            dummy->BodyPart.emplace_back(p);
                                        dummy->TheHeadPart = rig.HeadPart;
                                        auto* hp = root.AddComponent<UI::HpBarManager>();
                                        hp->_hpCanvas = barHolder;
                                        hp->_barHp = bar;
                                        root.AddComponent<Feedback::HitFeedback>();
                                    }};
    return t;
}

} // namespace Valdrin::Content
