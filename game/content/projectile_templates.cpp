/*
 * Makes the templates for arrows, fireballs and bombs that fly from right to left. Each kind has a
 * table of looks, paired by index with a list of weapon ids. A builder copies one row into a
 * lambda, and that lambda puts the body, trigger, trail, shapes and weapon component on a new root
 * when an instance is made. The builders index their tables without a test, so the public
 * functions check the variant first. AuthorProjectiles fills the weapon data in table order, which
 * makes a position in its lists equal to the variant.
 */
#include "game/content/projectile_templates.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/spear_weapon.hpp"
#include "game/content/layers.hpp"
#include "game/enemies/arrow.hpp"
#include "game/enemies/bomb.hpp"
#include "game/enemies/fireball.hpp"
#include "game/foundation/content_ids.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/fight_tunables.hpp"

#include <iterator>
#include <string>

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::ShapeRenderer;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

namespace {

// Length runs from the tip at x = 0 to the centre of the shaft's round end. It changes only the
// drawing, since all arrows get the same collider.
struct ArrowLook {
    const char* Name;
    float Length;
    float Thickness;
    Color Shaft;
    Color Head;
    Color Fletching;
};

// Radius is the trigger's own radius; the drawn layers and the trail's width are multiples of it.
struct FireballLook {
    const char* Name;
    float Radius;
    Color Core;
    Color Flame;
    Color Glow;
};

// Thickness is the shaft's half-width: 0.08 draws it over 3 px wide at 1280x720 (20 px a unit),
// so an arrow reads in flight against any sky.
const ArrowLook ARROW_LOOKS[] = {
    {"Arrow", 2.2f, 0.08f, Color::FromHex("#a67c4e"), Color::FromHex("#c9ced4"), Color::FromHex("#e8e2d0")},
    {"Heavy Arrow", 2.6f, 0.1f, Color::FromHex("#5e4630"), Color::FromHex("#7d8590"), Color::FromHex("#b8423a")},
};

const FireballLook FIREBALL_LOOKS[] = {
    {"Fireball", 0.45f, Color{255, 246, 200}, Color{255, 150, 40}, Color{255, 110, 30, 90}},
    {"Great Fireball", 0.7f, Color{235, 245, 255}, Color{120, 140, 255}, Color{90, 110, 255, 90}},
};

// Radius sizes both the trigger and the drawn ball, while BlastRadius is only handed to the weapon
// component.
struct BombLook {
    const char* Name;
    float Radius;
    Color Iron;
    Color Band;
    float BlastRadius;
};

// Name becomes the template's name, which the prewarm sheet is matched against, so renaming a row
// in these tables also means renaming its entry in pools.json.
const BombLook BOMB_LOOKS[] = {
    {"Bomb", 0.5f, Color::FromHex("#2b2b30"), Color::FromHex("#c08a3a"), 2.6f},
    {"Heavy Bomb", 0.58f, Color::FromHex("#3a3030"), Color::FromHex("#d0502a"), 3.0f},
    {"Great Bomb", 0.68f, Color::FromHex("#1e2430"), Color::FromHex("#f0b030"), 3.6f},
};

// Looks and ids pair up by index, so an id added without a look stops the build here instead of
// reading past a table. Only the lengths are compared: rows in the wrong order would still compile
// and give a weapon another one's look.
static_assert(std::size(ARROW_LOOKS) == ARROW_WEAPON_IDS.size());
static_assert(std::size(BOMB_LOOKS) == BOMB_WEAPON_IDS.size());
static_assert(std::size(FIREBALL_LOOKS) == FIREBALL_WEAPON_IDS.size());

// Each call adds one more renderer to the same object. The geometry is left to the caller, as each
// kind uses different fields, and callers that want no outline must set OutlineWidth to 0
// afterwards.
ShapeRenderer* Shape(SceneObject& root, ShapeKind kind, Color fill, int order) {
    auto* s = root.AddComponent<ShapeRenderer>();
    s->Kind = kind;
    s->Fill = fill;
    s->Outline = Engine::Palette::Default().Outline;
    s->OutlineWidth = 0.025f;
    s->SortingOrder = order;
    return s;
}

// Points left, the tip at x = 0: the shaft trails off to the right with the fletching at its end.
void AddArrowArt(SceneObject& root, const ArrowLook& look) {
    const float tail = look.Length;
    // The shaft starts at 0.3, just under the head, whose notch lies at 0.34, so no gap shows
    // between them.
    auto* shaft = Shape(root, ShapeKind::Capsule, look.Shaft, 60);
    shaft->PointA = {0.3f, 0};
    shaft->PointB = {tail, 0};
    shaft->Radius = look.Thickness;
    auto* head = Shape(root, ShapeKind::Polygon, look.Head, 61);
    // The head widens with the shaft so that it keeps standing out from it: half-width 0.21 for a
    // thickness of 0.08, and 0.23 for 0.1.
    const float w = 0.13f + look.Thickness;
    head->Points = {{0, 0}, {0.42f, -w}, {0.34f, 0}, {0.42f, w}};
    // One vane on each side, mirrored by the sign. For "Arrow", with its tail at 2.2, a vane runs
    // from x = 1.7 to 2.28 and rises from 0.08 at the shaft to 0.2.
    for (float side : {1.0f, -1.0f}) {
        auto* vane = Shape(root, ShapeKind::Polygon, look.Fletching, 59);
        vane->Points = {{tail - 0.5f, side * look.Thickness}, {tail - 0.05f, side * 0.2f}, {tail + 0.08f, side * 0.2f},
                        {tail - 0.05f, side * look.Thickness}};
        vane->OutlineWidth = 0.018f;
    }
}

Engine::Template Arrow(int variant) {
    // Copied, then captured by value, because the lambda lives on in the template after this
    // function has returned.
    const ArrowLook look = ARROW_LOOKS[variant];
    const int id = ARROW_WEAPON_IDS[static_cast<size_t>(variant)];
    return {look.Name, [look, id](SceneObject& root) {
                root.SetTag(GameConst::WEAPON_TAG);
                root.SetLayer(Layers::WEAPON);
                root.AddComponent<Engine::RigidBody>(
                    Engine::RigidBodyDef{.Type = Engine::BodyType::Dynamic, .Mass = ARROW_MASS, .Bullet = true});
                // The trigger sits at the head end whatever the arrow's length, so most of the
                // shaft touches nothing. Density 0 keeps the collider from adding weight, which
                // leaves ARROW_MASS as the mass of both variants.
                root.AddComponent<Engine::BoxCollider>(
                    Vec2{0.6f, 0.24f}, Engine::ColliderDef{.IsTrigger = true, .Offset = {0.3f, 0}, .Density = 0});
                AddArrowArt(root, look);
                SceneObject* trail = root.GetWorld().CreateObject("Trail", &root);
                trail->GetTransform().SetLocalPosition({0.4f, 0});
                auto* ribbon = trail->AddComponent<Engine::TrailRenderer>();
                ribbon->StartWidth = 0.12f;
                ribbon->Head = Color{255, 250, 235, 120};
                ribbon->Tail = Color{255, 250, 235, 0};
                ribbon->SortingOrder = 58;
                auto* arrow = root.AddComponent<Weapon::ArrowWeapon>();
                arrow->id = id;
                arrow->aiming = Utilities::WeaponAiming::Right2Left;
                arrow->Trail = trail;
                arrow->haveExistingTime = true;
                // Read when an instance is built, not when the template is made, so the tunables
                // must be ready by then.
                arrow->timeExisting = Data::Fight().Enemies.ArrowLifetime;
            }};
}

// A bright core inside layered translucent glows, with a ribbon of flame behind it.
Engine::Template Fireball(int variant) {
    const FireballLook look = FIREBALL_LOOKS[variant];
    const int id = FIREBALL_WEAPON_IDS[static_cast<size_t>(variant)];
    return {look.Name, [look, id](SceneObject& root) {
                root.SetTag(GameConst::WEAPON_TAG);
                root.SetLayer(Layers::WEAPON);
                root.AddComponent<Engine::RigidBody>(
                    Engine::RigidBodyDef{.Type = Engine::BodyType::Dynamic, .Mass = FIREBALL_MASS, .Bullet = true});
                root.AddComponent<Engine::CircleCollider>(look.Radius, Engine::ColliderDef{.IsTrigger = true, .Density = 0});
                SceneObject* trail = root.GetWorld().CreateObject("Trail", &root);
                auto* flame = trail->AddComponent<Engine::TrailRenderer>();
                flame->Duration = 0.3f;
                flame->StartWidth = look.Radius * 1.8f;
                flame->Head = look.Flame.WithAlpha(200);
                flame->Tail = look.Flame.Darker(0.4f).WithAlpha(0);
                flame->SortingOrder = 58;
                // Three circles of shrinking size on rising orders give the glow: for a radius of
                // 0.7 they are 1.33, 0.875 and 0.56. The halo reaches well beyond the trigger, so
                // a near miss can look like a touch. Outlines are set to 0 because the one from
                // Shape would draw a ring around each layer.
                auto* halo = Shape(root, ShapeKind::Circle, look.Glow, 59);
                halo->Radius = look.Radius * 1.9f;
                halo->OutlineWidth = 0;
                auto* shell = Shape(root, ShapeKind::Circle, look.Flame.WithAlpha(220), 60);
                shell->Radius = look.Radius * 1.25f;
                shell->OutlineWidth = 0;
                auto* core = Shape(root, ShapeKind::Circle, look.Core, 61);
                core->Radius = look.Radius * 0.8f;
                core->OutlineWidth = 0;
                auto* fireball = root.AddComponent<Weapon::FireballWeapon>();
                fireball->id = id;
                fireball->aiming = Utilities::WeaponAiming::Right2Left;
                fireball->Trail = trail;
            }};
}

// A bomb spun on its own child, so the spin never turns the body that carries the push.
Engine::Template Bomb(int variant) {
    const BombLook look = BOMB_LOOKS[variant];
    const int id = BOMB_WEAPON_IDS[static_cast<size_t>(variant)];
    return {look.Name, [look, variant, id](SceneObject& root) {
                root.SetTag(GameConst::WEAPON_TAG);
                root.SetLayer(Layers::WEAPON);
                root.AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{
                    .Type = Engine::BodyType::Dynamic, .Mass = BOMB_MASS, .Bullet = true});
                root.AddComponent<Engine::CircleCollider>(
                    look.Radius, Engine::ColliderDef{.IsTrigger = true, .Density = 0});
                SceneObject* trail = root.GetWorld().CreateObject("Trail", &root);
                auto* smoke = trail->AddComponent<Engine::TrailRenderer>();
                smoke->Duration = 0.35f;
                smoke->StartWidth = look.Radius * 0.9f;
                smoke->Head = Color{120, 110, 100, 150};
                smoke->Tail = Color{90, 85, 80, 0};
                smoke->SortingOrder = 58;
                SceneObject* art = root.GetWorld().CreateObject("Art", &root);
                // The art takes orders 60 and 61, which keeps it above the smoke at 58.
                AddBombArt(*art, variant, 60);
                art->AddComponent<Weapon::WeaponRotate>()->_timeACircle = 0.9f;
                auto* bomb = root.AddComponent<Weapon::BombWeapon>();
                bomb->id = id;
                bomb->aiming = Utilities::WeaponAiming::Right2Left;
                bomb->Trail = trail;
                // The blast reaches much further than the trigger: "Bomb" touches at 0.5 but
                // bursts over 2.6.
                bomb->BlastRadius = look.BlastRadius;
                // A bit mask, not a layer number: a further layer has to be shifted the same way
                // and joined with a bitwise or.
                bomb->BlastLayers = 1u << Layers::FIGHTER;
            }};
}

} // namespace

// Unlike the template functions, this wraps the variant instead of refusing it: with three looks,
// 4 draws row 1, and a negative value still lands on a row. Body parts scale with the look's
// radius, but the fuse's thickness, the glow and the spark keep one size on every bomb. It draws
// on order and order + 1, so anything meant to lie on top needs at least order + 2.
void AddBombArt(SceneObject& root, int variant, int order) {
    const BombLook& look = BOMB_LOOKS[static_cast<size_t>(variant) % std::size(BOMB_LOOKS)];
    const float r = look.Radius;
    auto* ball = Shape(root, ShapeKind::Circle, look.Iron, order);
    ball->Radius = r;
    ball->OutlineWidth = 0.04f;
    auto* band = Shape(root, ShapeKind::Box, look.Band, order);
    band->Size = {r * 1.7f, r * 0.32f};
    band->OutlineWidth = 0.02f;
    auto* shine = Shape(root, ShapeKind::Circle, Color{255, 255, 255, 70}, order);
    shine->Offset = {-r * 0.35f, r * 0.4f};
    shine->Radius = r * 0.28f;
    shine->OutlineWidth = 0;
    auto* cap = Shape(root, ShapeKind::Box, look.Band.Darker(0.3f), order);
    cap->Offset = {r * 0.55f, r * 0.75f};
    cap->Size = {r * 0.4f, r * 0.3f};
    cap->OutlineWidth = 0.02f;
    auto* fuse = Shape(root, ShapeKind::Capsule, Color::FromHex("#c8b48a"), order);
    fuse->PointA = {r * 0.65f, r * 0.85f};
    fuse->PointB = {r * 0.95f, r * 1.3f};
    fuse->Radius = 0.04f;
    fuse->OutlineWidth = 0;
    // Glow and spark share a centre just past the fuse's end: for a radius of 0.5 the fuse stops
    // at (0.475, 0.65) and they sit at (0.49, 0.68). Move all three together.
    auto* glow = Shape(root, ShapeKind::Circle, Color{255, 170, 40, 110}, order + 1);
    glow->Offset = {r * 0.98f, r * 1.36f};
    glow->Radius = 0.26f;
    glow->OutlineWidth = 0;
    auto* spark = Shape(root, ShapeKind::Circle, Color{255, 236, 150}, order + 1);
    spark->Offset = {r * 0.98f, r * 1.36f};
    spark->Radius = 0.12f;
    spark->OutlineWidth = 0;
}

// A variant out of range gives an empty template with no Build function, so callers should test
// Build before making an instance, as DummyKeeper and PrewarmFightPools do. The arrow and fireball
// versions follow the same rule.
Engine::Template BombTemplate(int variant) {
    if (variant < 0 || static_cast<size_t>(variant) >= BOMB_WEAPON_IDS.size()) return {};
    return Bomb(variant);
}

Engine::Template ArrowTemplate(int variant) {
    if (variant < 0 || static_cast<size_t>(variant) >= ARROW_WEAPON_IDS.size()) return {};
    return Arrow(variant);
}

Engine::Template FireballTemplate(int variant) {
    if (variant < 0 || static_cast<size_t>(variant) >= FIREBALL_WEAPON_IDS.size()) return {};
    return Fireball(variant);
}

// Each list is cleared first, so a second call rebuilds it instead of doubling it. That also ends
// the life of the old templates: pointers into these lists, such as those FightTemplate returns,
// must not be kept across a call.
void AuthorProjectiles(Data::Scriptable::EnemyWeaponData& data) {
    data.Arrows.clear();
    for (size_t k = 0; k < ARROW_WEAPON_IDS.size(); ++k) data.Arrows.push_back(Arrow(static_cast<int>(k)));
    data.Fireballs.clear();
    for (size_t k = 0; k < FIREBALL_WEAPON_IDS.size(); ++k)
        data.Fireballs.push_back(Fireball(static_cast<int>(k)));
    data.Bombs.clear();
    for (size_t k = 0; k < BOMB_WEAPON_IDS.size(); ++k)
        data.Bombs.push_back(Bomb(static_cast<int>(k)));
}

} // namespace Valdrin::Content
