/*
 * Builds the coins, healing pickups and power-up orbs from layered shapes, a collider and an item
 * component, and offers them as shared templates. It also places the two transfer objects, giving
 * each the prefabs to use and the target to send them to: the gold counter's object for coins, and
 * points worked out from the power-up bar's layout for orbs.
 */
#include "game/content/pickup_templates.hpp"

#include "engine/core/screen.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/gold_item.hpp"
#include "game/combat/gold_transfer.hpp"
#include "game/combat/healing_item.hpp"
#include "game/combat/power_up_item.hpp"
#include "game/combat/power_up_transfer.hpp"
#include "game/content/fighter_templates.hpp"
#include "game/content/layers.hpp"
#include "game/content/layouts.hpp"
#include "game/progression/fight_tunables.hpp"
#include "game/screens/gold_counter.hpp"

#include <algorithm>

namespace Valdrin::Content {

using Engine::Color;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Vec2;

namespace {

// The coin's collider and every disc of its drawing are fractions of this radius, so the two grow
// together.
constexpr float COIN_RADIUS = 0.5f;
constexpr float COIN_MASS = 0.02f; // kg: the burst push of fight.json (10 N) gives it up to 10 m/s
constexpr float PICKUP_RADIUS = 1.1f;

// Each call adds one more renderer to the same object, so a drawing is a stack of discs sorted by
// `order`. The outline is off by default; a caller that wants one sets both its colour and its
// width.
Engine::ShapeRenderer* Disc(SceneObject& o, float radius, Color fill, int order, Vec2 offset = {}) {
    auto* s = o.AddComponent<Engine::ShapeRenderer>();
    s->Kind = ShapeKind::Circle;
    s->Radius = radius;
    s->Fill = fill;
    s->Offset = offset;
    s->OutlineWidth = 0;
    s->SortingOrder = order;
    return s;
}

// The corners are rounded by 0.3 of the shorter side, so a bar looks the same lying or standing.
// The healing cross's arm of 1.21 by 0.396 gets a radius of about 0.12.
Engine::ShapeRenderer* Bar(SceneObject& o, Vec2 size, Color fill, int order) {
    auto* s = o.AddComponent<Engine::ShapeRenderer>();
    s->Kind = ShapeKind::Box;
    s->Size = size;
    s->Radius = std::min(size.x, size.y) * 0.3f;
    s->Fill = fill;
    s->OutlineWidth = 0;
    s->SortingOrder = order;
    return s;
}

void BuildCoin(SceneObject& root) {
    const auto& pal = Engine::Palette::Default();
    root.SetLayer(Layers::COIN);
    // The body first: the coin's burst in GoldItem needs it live.
    root.AddComponent<Engine::RigidBody>(Engine::RigidBodyDef{.Mass = COIN_MASS, .AngularDamping = 0.6f});
    root.AddComponent<Engine::CircleCollider>(COIN_RADIUS,
                                              Engine::ColliderDef{.Density = 1, .Friction = 0.3f, .Restitution = 0.45f});

    // The discs shrink as their order rises from 60 to 64, so each leaves a ring of the one below
    // in sight. The last is a small glint, moved 0.16 to the left and up.
    auto* rim = Disc(root, COIN_RADIUS, pal.Gold.Darker(0.35f), 60);
    rim->Outline = pal.Outline;
    rim->OutlineWidth = 0.05f;
    Disc(root, COIN_RADIUS * 0.8f, pal.Gold, 61);
    Disc(root, COIN_RADIUS * 0.5f, pal.Gold.Darker(0.12f), 62);
    Disc(root, COIN_RADIUS * 0.38f, pal.Gold.Lighter(0.08f), 63);
    Disc(root, COIN_RADIUS * 0.18f, pal.Gold.Lighter(0.65f), 64, {-COIN_RADIUS * 0.32f, COIN_RADIUS * 0.32f});

    // The value is read when the coin is built, so a changed tunable reaches only coins built
    // afterwards.
    root.AddComponent<Item::GoldItem>()->_value = Data::Fight().Rewards.CoinValue;
}

void BuildHealingPickup(SceneObject& root) {
    const auto& pal = Engine::Palette::Default();
    root.SetLayer(Layers::PICKUP);
    // A trigger reports the touch without pushing, so a weapon flies on through the pickup.
    root.AddComponent<Engine::CircleCollider>(PICKUP_RADIUS, Engine::ColliderDef{.IsTrigger = true});

    const Color glow = pal.Success.Lighter(0.35f);
    auto* halo = Disc(root, PICKUP_RADIUS * 1.15f, glow.WithOpacity(0.35f), 55);
    halo->Outline = glow;
    halo->OutlineWidth = 0;
    auto* orb = Disc(root, PICKUP_RADIUS, Color{248, 244, 232}, 56);
    orb->Outline = pal.Success.Darker(0.35f);
    orb->OutlineWidth = 0.1f;
    // The same bar lying and standing makes the cross. Both can share order 57 because they have
    // one colour, so their overlap does not show.
    const float arm = PICKUP_RADIUS * 1.1f, thick = PICKUP_RADIUS * 0.36f;
    Bar(root, {arm, thick}, pal.Success, 57);
    Bar(root, {thick, arm}, pal.Success, 57);
    Disc(root, PICKUP_RADIUS * 0.2f, Color{255, 255, 255, 200}, 58, {-PICKUP_RADIUS * 0.45f, PICKUP_RADIUS * 0.45f});

    root.AddComponent<Item::HealingItem>()->_hpToGain = Data::Fight().Rewards.HealingHp;
}

// A power-up orb: a heart-red one for healing, a sky-blue one for the bubble, in the bubble's
// own blue (orange would read as a coin or the level badge).
void BuildPowerUpPickup(SceneObject& root, int id) {
    const auto& pal = Engine::Palette::Default();
    root.SetLayer(Layers::PICKUP);
    root.AddComponent<Engine::CircleCollider>(PICKUP_RADIUS, Engine::ColliderDef{.IsTrigger = true});
    // Id 0 takes the healing colour and any other id the bubble's.
    const Color tone = id == 0 ? pal.Alert : BUBBLE_BLUE;
    auto* orb = Disc(root, PICKUP_RADIUS, tone.Lighter(0.2f), 56);
    orb->Outline = tone.Darker(0.35f);
    orb->OutlineWidth = 0.1f;
    Disc(root, PICKUP_RADIUS * 0.55f, Color{248, 244, 232}, 57);
    Disc(root, PICKUP_RADIUS * 0.2f, Color{255, 255, 255, 200}, 58, {-PICKUP_RADIUS * 0.45f, PICKUP_RADIUS * 0.45f});
    root.AddComponent<Item::PowerUpItem>()->_id = id;
}

} // namespace

// Any id but 0 gets the second orb, whose item carries id 1, so an unknown id turns into that
// power-up. The templates are static, so the references stay good.
const Engine::Template& PowerUpPickupTemplate(int id) {
    static const Engine::Template heal{"PowerUpPickup0", [](SceneObject& o) { BuildPowerUpPickup(o, 0); }};
    static const Engine::Template shield{"PowerUpPickup1", [](SceneObject& o) { BuildPowerUpPickup(o, 1); }};
    return id == 0 ? heal : shield;
}

void PlacePowerUpTransfer(Engine::World& w) {
    auto* transfer = w.CreateObject("PowerUpTransfer")->AddComponent<Utilities::PowerUpTransfer>();
    // The place in this list is the power-up's id, and the targets below are filled in the same
    // order.
    transfer->listPowerUpPrefab = {PowerUpPickupTemplate(0), PowerUpPickupTemplate(1)};
    // The middle of each of the bar's buttons, from its layout (the buttons stand in a row from
    // the bar's left edge, see BuildPowerUpBar). The canvas follows the screen's height on phones
    // held sideways: that is the scale taken here.
    const Engine::ScreenLayout& L = Layouts().Screen("powerups");
    const Engine::WidgetLayout& bar = L["Bar"];
    const Vec2 screen{static_cast<float>(Engine::Screen::Width), static_cast<float>(Engine::Screen::Height)};
    // Layout units are taken against a height of 1080: on a screen 540 high the scale is 0.5, and
    // 200 units become 100 pixels.
    const float scale = screen.y / 1080;
    // The bar's left and lower corner in pixels. With an anchor of 0.5 on a screen 1920 by 1080,
    // position 0, pivot 0.5 and a width of 400, x is 960 - 200 = 760. The anchor follows the real
    // screen size, and only the offsets are scaled.
    const Vec2 corner{bar.Anchor.x * screen.x + (bar.Position.x - bar.Pivot.x * bar.Size.x) * scale,
                      bar.Anchor.y * screen.y + (bar.Position.y - bar.Pivot.y * bar.Size.y) * scale};
    // With a spacing of 120 and items 100 wide, the two targets lie 50 and 170 units from the
    // bar's left edge, at half its height. They are worked out once from the screen's size at this
    // moment and are not updated here if it changes.
    transfer->targets.clear();
    for (int slot = 0; slot < 2; ++slot)
        transfer->targets.push_back(
            corner +
            Vec2{bar.Value("spacing") * static_cast<float>(slot) + L["Item"].Size.x / 2, bar.Size.y / 2} *
                scale);
    // The fallback is the second slot, the last one added.
    transfer->defaultTarget = transfer->targets.back();
}

const Engine::Template& CoinTemplate() {
    static const Engine::Template coin{"Coin", BuildCoin};
    return coin;
}

const Engine::Template& HealingPickupTemplate() {
    static const Engine::Template pickup{"HealingPickup", BuildHealingPickup};
    return pickup;
}

// The counter is made first because the transfer needs it as its target. It is placed by the "hud"
// screen's entry, so moving that entry also moves the counter the coins head for.
void PlaceGoldTransfer(Engine::World& w) {
    SceneObject* counter = w.CreateObject("GoldCounter");
    counter->AddComponent<UI::GoldCounter>()->SetLayout(Layouts().Screen("hud")["GoldCounter"]);
    auto* transfer = w.CreateObject("GoldTransfer")->AddComponent<Utilities::GoldTransfer>();
    transfer->goldPrefab = CoinTemplate();
    transfer->target = counter;
}

} // namespace Valdrin::Content
