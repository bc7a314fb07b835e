#include "game/content/weapon_templates.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/combat/spear_weapon.hpp"
#include "game/content/layers.hpp"
#include "game/foundation/game_const.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
using Utilities::GameConst;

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
    float tail = tipX - look.Length;
    float headStart = tipX - 0.8f;
    auto* shaft = root.AddComponent<Engine::ShapeRenderer>();
    shaft->Kind = ShapeKind::Capsule;
    shaft->PointA = {tail, 0};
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
    head->Offset = {headStart - (look.Kind == HeadKind::Heavy ? 0.05f : 0), 0};
    head->Points = HeadPoints(look.Kind);
    head->Fill = look.Head;
    head->Outline = pal.Outline;
    head->OutlineWidth = 0.04f;
    head->SortingOrder = order;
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

Engine::Template Flying(int id, const char* use = " (thrown)") {
    const WeaponLook& look = LOOKS[id];
    return {std::string(look.Name) + use, [id, look](SceneObject& root) {
                root.SetTag(GameConst::WEAPON_TAG);
                root.SetLayer(Layers::WEAPON);
                root.AddComponent<Engine::RigidBody>(
                    Engine::RigidBodyDef{.Type = Engine::BodyType::Dynamic, .Mass = SPEAR_MASS, .Bullet = true});
                // The tip does the striking: the collider covers the head and a little shaft.
                root.AddComponent<Engine::BoxCollider>(
                    Vec2{1.0f, 0.3f}, Engine::ColliderDef{.IsTrigger = true, .Offset = {1.05f, 0}, .Density = 0});
                AddArt(root, look, 1.7f, 60);
                SceneObject* trail = root.GetWorld().CreateObject("Trail", &root);
                trail->GetTransform().SetLocalPosition({0.9f, 0});
                auto* ribbon = trail->AddComponent<Engine::TrailRenderer>();
                ribbon->Head = look.Trail;
                ribbon->Tail = look.Trail.WithAlpha(0);
                ribbon->SortingOrder = 59;
                auto* spear = root.AddComponent<Weapon::SpearWeapon>();
                spear->id = id;
                spear->aiming = Utilities::WeaponAiming::Left2Right;
                spear->Trail = trail;
                spear->haveExistingTime = true;
                spear->timeExisting = 1.6f;
            }};
}

Engine::Template Held(int id) {
    const WeaponLook& look = LOOKS[id];
    return {std::string(look.Name) + " (held)", [look](SceneObject& root) { AddArt(root, look, 1.55f, 17); }};
}

} // namespace

std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> PlayerProjectiles() {
    static const auto data = [] {
        auto d = std::make_shared<Data::Scriptable::ProjectileEquipmentData>();
        for (int id = 0; id < GameConst::NUMBER_PLAYER_WEAPON; ++id)
            d->Projectiles.push_back({Flying(id), Held(id), {0, 0, 0}, GameConst::ANGLE_THRESHOLD});
        return d;
    }();
    return data;
}

std::shared_ptr<const Data::Scriptable::ProjectileEquipmentData> CasterProjectiles() {
    static const auto data = [] {
        auto d = std::make_shared<Data::Scriptable::ProjectileEquipmentData>();
        // Turned half a turn so the head points along the held weapon's frame (its -x); shifted so
        // the hand holds the grip.
        for (int id : CASTER_SPEARS) d->Projectiles.push_back({Flying(id, " (cast)"), Held(id), {-0.56f, 0, 0}, 180});
        return d;
    }();
    return data;
}

} // namespace Valdrin::Content
