/*
 * Describes each weapon as a row of looks and turns rows into templates, builders that fill an
 * empty root when a weapon is made. A thrown weapon gets a body, a striking tip, a picture, a
 * trail and a weapon component; a held one gets the picture only. The weapon id ties it together:
 * it picks the row, the component and the glow, and id 0 is the plain spear with no effect. The
 * player's and the casters' lists are built once and shared.
 */
#include "game/content/weapon_templates.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/combat/spear_weapon.hpp"
#include "game/intrinsics/bounce_weapon.hpp"
#include "game/intrinsics/launch_weapons.hpp"
#include "game/intrinsics/on_hit_weapons.hpp"
#include "game/content/layers.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/fight_tunables.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

namespace {

enum class HeadKind { Leaf, Barbed, Broad, Trident, Orb, Heavy, Hook };

// How each weapon looks: a shaft and a head, with a glow for the weapons that carry an effect.
struct WeaponLook {
    const char* Name;
    Color Shaft;
    Color Head;
    HeadKind Kind;
    Color Trail;
    float Length = 3.4f;
    float Thickness = 0.07f;
};

// Indexed by weapon id, so the rows must stay in the order of WeaponIntrinsicType and cover every
// id below NUMBER_PLAYER_WEAPON. Rows without a length and thickness take the defaults; only the
// Titan Spear sets its own.
const WeaponLook LOOKS[GameConst::NUMBER_PLAYER_WEAPON] = {
    {"Spear", Color::FromHex("#9a6b3f"), Color::FromHex("#d9dde2"), HeadKind::Leaf, Color{255, 244, 220, 190}},
    {"Venom Spear", Color::FromHex("#4d6b3a"), Color::FromHex("#7fd35a"), HeadKind::Barbed, Color{140, 230, 90, 150}},
    {"Leech Spear", Color::FromHex("#5a2b2f"), Color::FromHex("#d8344a"), HeadKind::Hook, Color{230, 60, 80, 150}},
    {"Ember Spear", Color::FromHex("#6b3a22"), Color::FromHex("#ff8a2a"), HeadKind::Leaf, Color{255, 140, 40, 170}},
    {"Cleaver Spear", Color::FromHex("#5c4a3a"), Color::FromHex("#b9c3cc"), HeadKind::Broad, Color{220, 230, 240, 150}},
    {"Titan Spear", Color::FromHex("#6e5335"), Color::FromHex("#8f98a3"), HeadKind::Heavy, Color{200, 200, 210, 150}, 3.8f, 0.1f},
    {"Gilded Spear", Color::FromHex("#7a5a2a"), Color::FromHex("#f2c14e"), HeadKind::Leaf, Color{255, 210, 90, 170}},
    {"Rebound Spear", Color::FromHex("#2f4a6b"), Color::FromHex("#58a8e8"), HeadKind::Orb, Color{110, 180, 255, 150}},
    {"Trident", Color::FromHex("#3f5a5a"), Color::FromHex("#9fe0d8"), HeadKind::Trident, Color{160, 240, 230, 150}},
    {"Aegis Spear", Color::FromHex("#3a4f6e"), Color::FromHex("#7fe3ff"), HeadKind::Leaf, Color{120, 230, 255, 170}},
    {"Thunder Spear", Color::FromHex("#4a4430"), Color::FromHex("#ffe45a"), HeadKind::Barbed, Color{255, 235, 90, 170}},
    {"Dawn Spear", Color::FromHex("#8a7a5a"), Color::FromHex("#f4f7ee"), HeadKind::Leaf, Color{200, 255, 200, 160}},
};

std::vector<Vec2> HeadPoints(HeadKind kind) {
    switch (kind) {
    case HeadKind::Leaf: return {{0, -0.16f}, {0.35f, -0.2f}, {0.75f, 0}, {0.35f, 0.2f}, {0, 0.16f}};
    case HeadKind::Barbed: return {{-0.1f, -0.28f}, {0.2f, -0.12f}, {0.75f, 0}, {0.2f, 0.12f}, {-0.1f, 0.28f}, {0.05f, 0}};
    case HeadKind::Broad: return {{-0.05f, -0.45f}, {0.55f, -0.3f}, {0.7f, 0}, {0.55f, 0.3f}, {-0.05f, 0.45f}, {0.1f, 0}};
    case HeadKind::Trident:
        return {{0, -0.36f}, {0.6f, -0.34f}, {0.25f, -0.12f}, {0.8f, 0}, {0.25f, 0.12f}, {0.6f, 0.34f}, {0, 0.36f}};
    case HeadKind::Orb: return {{0, -0.12f}, {0.4f, -0.12f}, {0.55f, 0}, {0.4f, 0.12f}, {0, 0.12f}};
    case HeadKind::Heavy: return {{0, -0.24f}, {0.45f, -0.28f}, {0.85f, 0}, {0.45f, 0.28f}, {0, 0.24f}};
    case HeadKind::Hook: return {{0, -0.15f}, {0.5f, -0.22f}, {0.75f, 0}, {0.45f, 0.1f}, {0.55f, 0.3f}, {0, 0.15f}};
    }
    return {};
}

// The picture of a weapon pointing along +x with its tip at x = tipX.
void AddArt(SceneObject& root, const WeaponLook& look, float tipX, int order) {
    const auto& pal = Engine::Palette::Default();
    // For a thrown Spear, tipX 1.7 and length 3.4 put the tail at -1.7, so the root sits at the
    // middle of the weapon; the head starts at 0.9.
    float tail = tipX - look.Length;
    float headStart = tipX - 0.8f;
    auto* shaft = root.AddComponent<Engine::ShapeRenderer>();
    shaft->Kind = ShapeKind::Capsule;
    shaft->PointA = {tail, 0};
    // The shaft runs 0.1 past the start of the head, which reaches the notch in the back of the
    // barbed (0.05) and broad (0.1) outlines, so no gap shows.
    shaft->PointB = {headStart + 0.1f, 0};
    shaft->Radius = look.Thickness;
    shaft->Fill = look.Shaft;
    shaft->Outline = pal.Outline;
    shaft->OutlineWidth = 0.035f;
    shaft->SortingOrder = order;
    auto* grip = root.AddComponent<Engine::ShapeRenderer>();
    grip->Kind = ShapeKind::Box;
    grip->Offset = {tail + look.Length * 0.38f, 0};
    grip->Size = {0.5f, look.Thickness * 2.6f};
    grip->Fill = look.Shaft.Darker(0.35f);
    grip->Outline = pal.Outline;
    grip->OutlineWidth = 0.03f;
    grip->SortingOrder = order;
    auto* head = root.AddComponent<Engine::ShapeRenderer>();
    head->Kind = ShapeKind::Polygon;
    // The heavy head is 0.85 long, so it is moved back 0.05 to end at the tip rather than past it.
    head->Offset = {headStart - (look.Kind == HeadKind::Heavy ? 0.05f : 0), 0};
    head->Points = HeadPoints(look.Kind);
    head->Fill = look.Head;
    head->Outline = pal.Outline;
    head->OutlineWidth = 0.04f;
    head->SortingOrder = order;
    // The Orb outline is only a socket 0.55 long; this ball fills the rest, reaching 0.08 past the
    // tip (-0.12 + 0.2).
    if (look.Kind == HeadKind::Orb) {
        auto* orb = root.AddComponent<Engine::ShapeRenderer>();
        orb->Kind = ShapeKind::Circle;
        orb->Offset = {tipX - 0.12f, 0};
        orb->Radius = 0.2f;
        orb->Fill = look.Head.Lighter(0.2f);
        orb->Outline = pal.Outline;
        orb->OutlineWidth = 0.035f;
        orb->SortingOrder = order;
    }
}

// Green bubbles rising off a poisoned fighter at every tick.
const Engine::Template& PoisonPuffTemplate() {
    static const Engine::Template puff{"PoisonPuff", [](SceneObject& root) {
                                           Engine::ParticleBurstSettings s{
                                               .Count = 16, .LifetimeMin = 0.5f, .LifetimeMax = 0.9f, .SpeedMin = 0.8f,
                                               .SpeedMax = 2.2f, .Direction = 90, .Spread = 70, .Gravity = -2, .Drag = 1,
                                               .StartSize = 0.45f, .EndSize = 0.1f, .StartColor = Color{140, 230, 90, 230},
                                               .EndColor = Color{70, 160, 40, 0}, .EmitRadius = 1.0f};
                                           root.AddComponent<Engine::ParticleBurst>(s)->SortingOrder = 72;
                                       }};
    return puff;
}

// The armed look: a halo in the weapon's own colour around the head and shaft, shown only
// while the throw is armed. The fireball spear burns as a ball of flame instead.
SceneObject* AddArmedGlow(SceneObject& root, const WeaponLook& look, int id, float tipX) {
    // The halo shapes hang on a child of their own, so one SetActive switches them all without
    // touching the weapon's picture.
    SceneObject* glow = root.GetWorld().CreateObject("ArmedGlow", &root);
    // A capsule runs from `a` to `b`; a circle is centred on `a` and ignores `b`, hence the empty
    // braces below. Order 58 keeps the glow behind the trail (59) and the weapon (60).
    auto halo = [&](ShapeKind kind, Vec2 a, Vec2 b, float radius, Color fill) {
        auto* s = glow->AddComponent<Engine::ShapeRenderer>();
        s->Kind = kind;
        if (kind == ShapeKind::Capsule) {
            s->PointA = a;
            s->PointB = b;
        } else {
            s->Offset = a;
        }
        s->Radius = radius;
        s->Fill = fill;
        s->OutlineWidth = 0;
        s->SortingOrder = 58;
    };
    if (id == static_cast<int>(Utilities::WeaponIntrinsicType::BeFireball)) {
        halo(ShapeKind::Capsule, {tipX - 2.6f, 0}, {tipX - 0.7f, 0}, 0.32f, Color{255, 120, 30, 110});
        // Three circles from wide and faint to small and bright: radius 1.0 at alpha 120, 0.7 at
        // 210 and 0.4 at 240, so the flame looks hottest near the tip.
        halo(ShapeKind::Circle, {tipX - 0.35f, 0}, {}, 1.0f, Color{255, 110, 30, 120});
        halo(ShapeKind::Circle, {tipX - 0.3f, 0}, {}, 0.7f, Color{255, 160, 40, 210});
        halo(ShapeKind::Circle, {tipX - 0.25f, 0}, {}, 0.4f, Color{255, 240, 170, 240});
    } else {
        halo(ShapeKind::Capsule, {tipX - look.Length, 0}, {tipX - 0.2f, 0}, 0.34f, look.Head.WithAlpha(90));
        halo(ShapeKind::Circle, {tipX - 0.4f, 0}, {}, 0.85f, look.Head.WithAlpha(110));
        halo(ShapeKind::Circle, {tipX - 0.35f, 0}, {}, 0.5f, look.Head.Lighter(0.5f).WithAlpha(170));
    }
    glow->SetActive(false);
    return glow;
}

// Chooses the component class by id, and dresses the two that need a further template: the poison
// puff and the split shard. An id without a case of its own gets a plain SpearWeapon.
Weapon::SpearWeapon* AddWeaponComponent(SceneObject& root, int id) {
    using Utilities::WeaponIntrinsicType;
    switch (static_cast<WeaponIntrinsicType>(id)) {
    case WeaponIntrinsicType::Poison: {
        auto* poison = root.AddComponent<Weapon::PoisonWeapon>();
        poison->TickEfx = PoisonPuffTemplate();
        return poison;
    }
    case WeaponIntrinsicType::LifeSteal: return root.AddComponent<Weapon::LifeStealWeapon>();
    case WeaponIntrinsicType::BeFireball: return root.AddComponent<Weapon::BecomeFireballWeapon>();
    case WeaponIntrinsicType::CutHalf: return root.AddComponent<Weapon::CutHalfWeapon>();
    case WeaponIntrinsicType::Bigger: return root.AddComponent<Weapon::BecomeBiggerWeapon>();
    case WeaponIntrinsicType::GoldSteal: return root.AddComponent<Weapon::GoldStealWeapon>();
    case WeaponIntrinsicType::Bounce: return root.AddComponent<Weapon::BounceWeapon>();
    case WeaponIntrinsicType::Split: {
        auto* split = root.AddComponent<Weapon::SplitWeapon>();
        split->weaponClonePrefab = SplitShardTemplate();
        return split;
    }
    case WeaponIntrinsicType::CreateShield: return root.AddComponent<Weapon::CreateShieldWeapon>();
    case WeaponIntrinsicType::StunnedWeapon: return root.AddComponent<Weapon::StunnedWeapon>();
    case WeaponIntrinsicType::HealingWeapon: return root.AddComponent<Weapon::HealingWeapon>();
    default: return root.AddComponent<Weapon::SpearWeapon>();
    }
}

// What flies: body, the striking tip, the picture, the trail and the weapon's own component.
void BuildThrown(SceneObject& root, const WeaponLook& look, int id, bool intrinsic, bool usePlayerData) {
    root.SetTag(GameConst::WEAPON_TAG);
    root.SetLayer(Layers::WEAPON);
    root.AddComponent<Engine::RigidBody>(
        Engine::RigidBodyDef{.Type = Engine::BodyType::Dynamic, .Mass = SPEAR_MASS, .Bullet = true});
    // The tip does the striking: the collider covers the head and a little shaft.
    root.AddComponent<Engine::BoxCollider>(
        Vec2{1.0f, 0.3f}, Engine::ColliderDef{.IsTrigger = true, .Offset = {1.05f, 0}, .Density = 0});
    AddArt(root, look, 1.7f, 60);
    SceneObject* glow = intrinsic ? AddArmedGlow(root, look, id, 1.7f) : nullptr;
    SceneObject* trail = root.GetWorld().CreateObject("Trail", &root);
    trail->GetTransform().SetLocalPosition({0.9f, 0});
    auto* ribbon = trail->AddComponent<Engine::TrailRenderer>();
    ribbon->Head = look.Trail;
    ribbon->Tail = look.Trail.WithAlpha(0);
    ribbon->SortingOrder = 59;
    Weapon::SpearWeapon* spear = intrinsic ? AddWeaponComponent(root, id) : root.AddComponent<Weapon::SpearWeapon>();
    spear->id = id;
    spear->aiming = Utilities::WeaponAiming::Left2Right;
    spear->Trail = trail;
    spear->haveExistingTime = true;
    // Read while the weapon is being built, not when its template is made, so the templates kept
    // in statics still pick up the value in force at that moment.
    spear->timeExisting = Data::Fight().Weapons.SpearLifetime;
    spear->usePlayerData = usePlayerData;
    // The glow goes only to components derived from IntrinsicWeapon; a plain spear fails the cast
    // and has none.
    if (auto* armed = dynamic_cast<Weapon::IntrinsicWeapon*>(spear)) armed->EffectObject = glow;
}

// Does not check the id: callers take one from a loop or from CASTER_SPEARS, or bring it into
// range first. The look is copied into the builder, and any id but 0 is built with its effect.
Engine::Template Flying(int id, bool usePlayerData) {
    const WeaponLook& look = LOOKS[id];
    return {std::string(look.Name) + (usePlayerData ? " (thrown)" : " (enemy)"),
            [id, look, usePlayerData](SceneObject& root) { BuildThrown(root, look, id, id != 0, usePlayerData); }};
}

// The picture alone, with no body, collider or component, so a weapon in the hand cannot strike.
// Order 17 draws it far below the 60 of a thrown one.
Engine::Template Held(int id) {
    const WeaponLook& look = LOOKS[id];
    return {std::string(look.Name) + " (held)", [look](SceneObject& root) { AddArt(root, look, 1.55f, 17); }};
}

} // namespace

Engine::Template SplitShardTemplate() {
    static const Engine::Template shard = [] {
        // A copy of the Trident's row, so the colours stay and the table is left as it is; only
        // name, head and size change.
        WeaponLook look = LOOKS[static_cast<int>(Utilities::WeaponIntrinsicType::Split)];
        look.Name = "Trident Shard";
        look.Kind = HeadKind::Leaf;
        look.Length = 2.6f;
        look.Thickness = 0.055f;
        // Built as id 0 without the intrinsic, so a shard is a plain spear and does not split
        // again. It also keeps this builder from asking for SplitShardTemplate from within itself.
        return Engine::Template{"Trident Shard (thrown)", [look](SceneObject& root) { BuildThrown(root, look, 0, false, true); }};
    }();
    return shard;
}

Engine::Template ThrownWeaponTemplate(int id, bool usePlayerData) {
    // An id outside the table, such as -1 or NUMBER_PLAYER_WEAPON itself, becomes the plain spear
    // instead of reading past the array.
    if (id < 0 || id >= GameConst::NUMBER_PLAYER_WEAPON) id = 0;
    return Flying(id, usePlayerData);
}

std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> PlayerProjectiles() {
    static const auto data = [] {
        // Ids are added in rising order, so an entry's place in the list is its weapon id.
        auto d = std::make_shared<Data::Scriptable::ProjectileEquipmentData>();
        for (int id = 0; id < GameConst::NUMBER_PLAYER_WEAPON; ++id)
            d->Projectiles.push_back({Flying(id, true), Held(id), {0, 0, 0}, GameConst::ANGLE_THRESHOLD});
        return d;
    }();
    return data;
}

// An entry's place here follows CASTER_SPEARS, not the weapon id. For a held spear 3.4 long the
// grip lies at 1.55 - 3.4 + 0.38 * 3.4, about -0.56; the half turn brings it to 0.56, and the
// -0.56 shift puts it on the hand's origin.
std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> CasterProjectiles() {
    static const auto data = [] {
        auto d = std::make_shared<Data::Scriptable::ProjectileEquipmentData>();
        // Turned half a turn so the head points along the held weapon's frame (its -x); shifted so
        // the hand holds the grip.
        for (int id : CASTER_SPEARS) d->Projectiles.push_back({Flying(id, false), Held(id), {-0.56f, 0, 0}, 180});
        return d;
    }();
    return data;
}

} // namespace Valdrin::Content
