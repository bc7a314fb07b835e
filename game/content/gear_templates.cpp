/*
 * Turns two tables of looks into templates for helmets and shields, where the row number is the
 * gear's id. A template pairs a name with a function that fills an empty object: body, trigger
 * collider, shapes and the item component for gear that is worn, or the shapes alone for pictures.
 * Both sorts draw through the same art functions, so a change of look reaches both. The wearable
 * ones are built once and shared read-only.
 */
#include "game/content/gear_templates.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/gear.hpp"
#include "game/content/layers.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_names.hpp"

#include <string>

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

namespace {

// Decides what HelmetArt adds to the dome and band that helmets have in common. Helmets of one
// kind differ just in colour.
enum class HelmetKind { Cap, Kettle, Horned, Plumed, Crowned, Visored };
// Decides the shield's outline and also the size of its collider.
enum class ShieldKind { Round, Kite, Tower };

// Metal colours the dome and the kettle's brim; Accent colours the band and the horns, plume,
// crown or visor.
struct HelmetLook {
    const char* Name;
    HelmetKind Kind;
    Color Metal;
    Color Accent;
};
// Face lies inside Rim, and Emblem colours the round boss in the middle.
struct ShieldLook {
    const char* Name;
    ShieldKind Kind;
    Color Face;
    Color Rim;
    Color Emblem;
};

// The row is the helmet's id, so reordering rows changes what an id stands for. Raising the count
// without adding a row would leave an entry with a null name.
const HelmetLook HELMETS[GameConst::NUMBER_HELMET] = {
    {"Leather Cap", HelmetKind::Cap, Color::FromHex("#8a5a35"), Color::FromHex("#5e3b22")},
    {"Iron Cap", HelmetKind::Cap, Color::FromHex("#9aa3ad"), Color::FromHex("#6b737c")},
    {"Kettle Hat", HelmetKind::Kettle, Color::FromHex("#a7b0b8"), Color::FromHex("#6d757e")},
    {"Bronze Kettle", HelmetKind::Kettle, Color::FromHex("#c08a4a"), Color::FromHex("#87592b")},
    {"Horned Helm", HelmetKind::Horned, Color::FromHex("#8e969f"), Color::FromHex("#efe6d2")},
    {"Plumed Helm", HelmetKind::Plumed, Color::FromHex("#b4bcc4"), Color::FromHex("#c8322f")},
    {"Raven Helm", HelmetKind::Plumed, Color::FromHex("#4b4f5a"), Color::FromHex("#22242b")},
    {"Visored Helm", HelmetKind::Visored, Color::FromHex("#a9b2bb"), Color::FromHex("#3b4048")},
    {"Golden Helm", HelmetKind::Horned, Color::FromHex("#e2b14a"), Color::FromHex("#fff1c2")},
    {"Crown Helm", HelmetKind::Crowned, Color::FromHex("#c9d1d8"), Color::FromHex("#f2c14e")},
    {"Dragon Helm", HelmetKind::Visored, Color::FromHex("#5f7a4a"), Color::FromHex("#c23b2a")},
    {"King's Crown", HelmetKind::Crowned, Color::FromHex("#f2c14e"), Color::FromHex("#c8322f")},
};

// Indexed by shield id, under the same rule: new rows go at the end, together with a higher count.
const ShieldLook SHIELDS[GameConst::NUMBER_SHIELD] = {
    {"Buckler", ShieldKind::Round, Color::FromHex("#9a6b3f"), Color::FromHex("#5e4028"), Color::FromHex("#c9a36a")},
    {"Iron Buckler", ShieldKind::Round, Color::FromHex("#9aa3ad"), Color::FromHex("#5d646c"), Color::FromHex("#d9dde2")},
    {"Kite Shield", ShieldKind::Kite, Color::FromHex("#3f6fb0"), Color::FromHex("#c9d1d8"), Color::FromHex("#f2c14e")},
    {"Crimson Kite", ShieldKind::Kite, Color::FromHex("#b0343a"), Color::FromHex("#e0c27a"), Color::FromHex("#f4f0e0")},
    {"Tower Shield", ShieldKind::Tower, Color::FromHex("#7a5a38"), Color::FromHex("#9aa3ad"), Color::FromHex("#5e4028")},
    {"Wall of Oak", ShieldKind::Tower, Color::FromHex("#5e7a3a"), Color::FromHex("#3d4a2a"), Color::FromHex("#e0d3a0")},
    {"Sun Shield", ShieldKind::Round, Color::FromHex("#e2b14a"), Color::FromHex("#a3702a"), Color::FromHex("#fff1c2")},
    {"Aegis", ShieldKind::Kite, Color::FromHex("#cfd6dd"), Color::FromHex("#f2c14e"), Color::FromHex("#3f6fb0")},
};

// Each call adds one more renderer to the same object. The parts of an item share one sorting
// order, so the art functions count on later parts drawing over earlier ones. Shields pass 18 and
// so sort above helmets at 15.
Engine::ShapeRenderer* Shape(SceneObject& o, ShapeKind kind, Color fill, int order = 15) {
    auto* s = o.AddComponent<Engine::ShapeRenderer>();
    s->Kind = kind;
    s->Fill = fill;
    s->Outline = Engine::Palette::Default().Outline;
    s->OutlineWidth = 0.05f;
    s->SortingOrder = order;
    return s;
}

// What helmets and shields share physically; the tag tells them apart. A kinematic body isn't
// moved by gravity or contacts, so worn gear stays where its holder puts it.
void GearBody(SceneObject& root, const char* tag) {
    root.SetTag(tag);
    root.SetLayer(Layers::GEAR);
    root.AddComponent<Engine::RigidBody>(
        Engine::RigidBodyDef{.Type = Engine::BodyType::Kinematic, .Mass = 0.6f, .AngularDamping = 0.5f});
}

// Drawn facing right; enemies mirror it.
void HelmetArt(SceneObject& root, const HelmetLook& look) {
    auto* dome = Shape(root, ShapeKind::Polygon, look.Metal);
    dome->Points = {{-0.66f, -0.05f}, {-0.6f, 0.32f}, {-0.35f, 0.58f}, {0, 0.68f}, {0.35f, 0.58f}, {0.6f, 0.32f}, {0.66f, -0.05f}};
    // At 1.38 wide, the band reaches 0.03 past the 1.32 wide dome on each side and hides its lower
    // edge.
    auto* band = Shape(root, ShapeKind::Box, look.Accent);
    band->Offset = {0, 0.02f};
    band->Size = {1.38f, 0.16f};
    switch (look.Kind) {
    case HelmetKind::Cap: break;
    case HelmetKind::Kettle: {
        auto* brim = Shape(root, ShapeKind::Box, look.Metal.Darker(0.1f));
        brim->Offset = {0, -0.04f};
        brim->Size = {1.75f, 0.14f};
        break;
    }
    case HelmetKind::Horned:
        // `side` mirrors one set of points, which puts the horn tips at x -1.05 and 1.05.
        for (float side : {-1.0f, 1.0f}) {
            auto* horn = Shape(root, ShapeKind::Polygon, look.Accent);
            horn->Points = {{0.45f * side, 0.35f}, {0.95f * side, 0.7f}, {1.05f * side, 1.05f}, {0.6f * side, 0.55f}};
        }
        break;
    case HelmetKind::Plumed: {
        auto* plume = Shape(root, ShapeKind::Polygon, look.Accent);
        // Trails to negative x, which is backwards for a helmet that faces right.
        plume->Points = {{-0.1f, 0.62f}, {-0.55f, 1.05f}, {-0.95f, 0.95f}, {-0.45f, 0.72f}, {0.1f, 0.7f}};
        break;
    }
    case HelmetKind::Crowned: {
        auto* crown = Shape(root, ShapeKind::Polygon, look.Accent);
        crown->Points = {{-0.45f, 0.5f}, {-0.45f, 0.95f}, {-0.22f, 0.72f}, {0, 1.0f}, {0.22f, 0.72f}, {0.45f, 0.95f}, {0.45f, 0.5f}};
        break;
    }
    case HelmetKind::Visored: {
        auto* visor = Shape(root, ShapeKind::Polygon, look.Accent);
        // Lies wholly at positive x, over the face, and hangs down to -0.45, well below the dome's
        // base.
        visor->Points = {{0.1f, -0.05f}, {0.7f, -0.05f}, {0.72f, -0.45f}, {0.3f, -0.4f}};
        break;
    }
    }
}

// Doesn't check the id, which must be a valid row; the loop in GearTemplates keeps to that. The
// look is captured by value, so the template carries its own copy.
Engine::Template HelmetTemplate(int id) {
    const HelmetLook look = HELMETS[id];
    return {look.Name, [look](SceneObject& root) {
                GearBody(root, GameConst::HELMET_TAG);
                // Covers the whole head, which it switches off while worn.
                root.AddComponent<Engine::CircleCollider>(0.72f, Engine::ColliderDef{.IsTrigger = true, .Offset = {0, 0.02f}});
                HelmetArt(root, look);
                root.AddComponent<Item::Helmet>();
            }};
}

// The rim is drawn first and a smaller face over it, so the rim shows as a border: 0.14 wide on a
// round shield (0.8 less 0.66) and 0.1 on a tower.
void ShieldArt(SceneObject& root, const ShieldLook& look) {
    switch (look.Kind) {
    case ShieldKind::Round: {
        auto* rim = Shape(root, ShapeKind::Circle, look.Rim, 18);
        rim->Radius = 0.8f;
        auto* face = Shape(root, ShapeKind::Circle, look.Face, 18);
        face->Radius = 0.66f;
        break;
    }
    case ShieldKind::Kite: {
        auto* rim = Shape(root, ShapeKind::Polygon, look.Rim, 18);
        rim->Points = {{-0.55f, 0.85f}, {0.55f, 0.85f}, {0.55f, 0.1f}, {0, -1.0f}, {-0.55f, 0.1f}};
        auto* face = Shape(root, ShapeKind::Polygon, look.Face, 18);
        face->Points = {{-0.43f, 0.73f}, {0.43f, 0.73f}, {0.43f, 0.1f}, {0, -0.82f}, {-0.43f, 0.1f}};
        break;
    }
    case ShieldKind::Tower: {
        auto* rim = Shape(root, ShapeKind::Box, look.Rim, 18);
        rim->Size = {1.05f, 2.0f};
        auto* face = Shape(root, ShapeKind::Box, look.Face, 18);
        face->Size = {0.85f, 1.8f};
        break;
    }
    }
    // Added last for every kind, so that it lies on top of the face.
    auto* boss = Shape(root, ShapeKind::Circle, look.Emblem, 18);
    boss->Radius = 0.2f;
}

Engine::Template ShieldTemplate(int id) {
    const ShieldLook look = SHIELDS[id];
    return {look.Name, [look](SceneObject& root) {
                GearBody(root, GameConst::SHIELD_TAG);
                // The box fits a tower's rim exactly and only approximates the others. A kite
                // reaches down to -1.0 while its box ends at -0.85, so the tip lies outside it. A
                // change to the outlines in ShieldArt needs a matching change here.
                Vec2 size = look.Kind == ShieldKind::Tower ? Vec2{1.05f, 2.0f} : Vec2{1.1f, 1.7f};
                root.AddComponent<Engine::BoxCollider>(size, Engine::ColliderDef{.IsTrigger = true});
                ShieldArt(root, look);
                root.AddComponent<Item::Shield>();
            }};
}

} // namespace

// Unlike HelmetTemplate, it takes any id: with twelve helmets, both -1 and 12 give row 0, the
// Leather Cap.
Engine::Template HelmetArtTemplate(int id) {
    const HelmetLook look = HELMETS[id >= 0 && id < GameConst::NUMBER_HELMET ? id : 0];
    return {look.Name, [look](SceneObject& root) { HelmetArt(root, look); }};
}

// Falls back to the Buckler in the same way.
Engine::Template ShieldArtTemplate(int id) {
    const ShieldLook look = SHIELDS[id >= 0 && id < GameConst::NUMBER_SHIELD ? id : 0];
    return {look.Name, [look](SceneObject& root) { ShieldArt(root, look); }};
}

// The lambda runs on the first call only, and later calls share its result. Filling the lists in
// rising id order is what makes a list index equal the gear's id.
std::shared_ptr<const Data::Scriptable::StuffPrefabData> GearTemplates() {
    static const auto data = [] {
        auto d = std::make_shared<Data::Scriptable::StuffPrefabData>();
        for (int id = 0; id < GameConst::NUMBER_HELMET; ++id) d->Helmets.push_back(HelmetTemplate(id));
        for (int id = 0; id < GameConst::NUMBER_SHIELD; ++id) d->Shields.push_back(ShieldTemplate(id));
        return d;
    }();
    return data;
}

} // namespace Valdrin::Content
