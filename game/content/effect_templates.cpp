/*
 * Fills the factory with templates for particle bursts, the stun mark and floating words and
 * numbers. Each helper returns a name and a function that adds the components to a fresh root, so
 * nothing is created here until a template is used. The functions keep copies of their settings,
 * which lets them run long after AuthorEffects has returned. Sorting orders are fixed by kind,
 * with bursts at 70, stun stars at 75 and text at 80, so that text stays readable over the
 * particles.
 */
#include "game/content/effect_templates.hpp"

#include "engine/render/palette.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "game/combat/factory.hpp"
#include "game/intrinsics/stun_effect.hpp"

#include <cmath>

namespace Valdrin::Content {

using Engine::Color;
using Engine::ParticleBurstSettings;
using Engine::ParticleShape;
using Engine::SceneObject;

namespace {

// The layers are captured by value because the argument is gone by the time the template runs.
// Each layer becomes its own ParticleBurst on the same root, so an effect with two layers plays
// both from one point.
Engine::Template Burst(const char* name, std::vector<ParticleBurstSettings> layers) {
    return {name, [layers](SceneObject& root) {
                for (const auto& s : layers) {
                    auto* b = root.AddComponent<Engine::ParticleBurst>(s);
                    b->SortingOrder = 70;
                }
            }};
}

// The capture copies the text pointer and not the characters, so callers have to pass text that
// outlives the template, such as a string literal. With withValue set, the tag is marked as
// carrying a value and is given the label to write it in.
Engine::Template TextTag(const char* name, const char* text, Color fill, float height, bool withValue) {
    return {name, [=](SceneObject& root) {
                auto* label = root.AddComponent<Engine::WorldText>();
                label->Text = text;
                label->Fill = fill;
                label->Height = height;
                label->SortingOrder = 80;
                auto* tag = root.AddComponent<Misc::Tag>();
                tag->haveText = withValue;
                tag->valueText = label;
            }};
}

// Three stars circling over a stunned fighter's head. The factory places the mark 3 units over
// the fighter's feet; the ring sits higher still, over a standing fighter's head.
Engine::Template StunMark(Color star) {
    return {"StunMark", [star](SceneObject& root) {
                SceneObject* ring = root.GetWorld().CreateObject("Ring", &root);
                // The height adds to the factory's 3 units, which puts the ring's centre 5.7 above
                // the feet.
                ring->GetTransform().SetLocalPosition({0, 2.7f});
                ring->AddComponent<Misc::StunMarkSpin>();
                std::vector<Engine::Vec2> points;
                // Ten corners, 36 degrees apart, alternate between an outer radius of 0.5 and an
                // inner one of 0.22, which draws a star with five points. It starts at 90 degrees
                // so that one point faces up: k = 0 gives (0, 0.5) and k = 1, at 126 degrees,
                // gives about (-0.13, 0.18).
                for (int k = 0; k < 10; ++k) {
                    float r = k % 2 == 0 ? 0.5f : 0.22f;
                    float a = Engine::PI * 0.5f + static_cast<float>(k) * Engine::PI / 5;
                    points.push_back({r * std::cos(a), r * std::sin(a)});
                }
                // The stars stand 120 degrees apart at 0.8 from the centre: (0.8, 0), (-0.4, 0.69)
                // and (-0.4, -0.69). All three are components of the ring, so turning that one
                // object carries them round together.
                for (int i = 0; i < 3; ++i) {
                    float a = static_cast<float>(i) * 2 * Engine::PI / 3;
                    auto* s = ring->AddComponent<Engine::ShapeRenderer>();
                    s->Kind = Engine::ShapeKind::Polygon;
                    s->Points = points;
                    s->Offset = {0.8f * std::cos(a), 0.8f * std::sin(a)};
                    s->Fill = star;
                    s->Outline = Engine::Palette::Default().Outline;
                    s->OutlineWidth = 0.05f;
                    s->SortingOrder = 75;
                }
            }};
}

} // namespace

void AuthorEffects(Manager::Factory& f) {
    const auto& pal = Engine::Palette::Default();
    const Color blood = pal.Blood;
    // The fields left out keep the defaults of ParticleBurstSettings, and those given have to
    // follow its declaration order, as C++ demands of designated initialisers. In this and the
    // other bursts the end colour has alpha 0, so particles fade away and don't vanish at full
    // strength.
    f.regularBloodEfx = Burst("Blood", {{.Count = 14, .LifetimeMin = 0.35f, .LifetimeMax = 0.7f, .SpeedMin = 2, .SpeedMax = 6,
                                         .Spread = 360, .Gravity = 18, .Drag = 1.5f, .StartSize = 0.28f, .EndSize = 0.08f,
                                         .StartColor = blood, .EndColor = blood.Darker(0.3f).WithAlpha(0)}});
    // The first layer is the splash and the second a slow drip aimed down at -90 degrees. The drip
    // is emitted over 1.2 and its drops live up to 1.6, so the effect can last 2.8, well past the
    // splash's 1.0.
    f.headBloodEfx = Burst("HeadBlood", {{.Count = 22, .LifetimeMin = 0.5f, .LifetimeMax = 1.0f, .SpeedMin = 3, .SpeedMax = 8,
                                          .Spread = 140, .Gravity = 20, .Drag = 1.2f, .StartSize = 0.36f, .EndSize = 0.1f,
                                          .StartColor = blood.Lighter(0.1f), .EndColor = blood.Darker(0.3f).WithAlpha(0)},
                                         {.Count = 10, .LifetimeMin = 0.8f, .LifetimeMax = 1.6f, .SpeedMin = 0.2f,
                                          .SpeedMax = 0.8f, .Direction = -90, .Spread = 40, .Gravity = 4, .StartSize = 0.16f,
                                          .EndSize = 0.1f, .StartColor = blood, .EndColor = blood.WithAlpha(0),
                                          .EmitDuration = 1.2f}});
    f.hitSparkEfx = Burst("HitSpark", {{.Count = 12, .LifetimeMin = 0.12f, .LifetimeMax = 0.3f, .SpeedMin = 6, .SpeedMax = 14,
                                        .Spread = 360, .Gravity = 10, .Drag = 3, .StartSize = 0.12f, .EndSize = 0.02f,
                                        .StartColor = Color{255, 246, 200}, .EndColor = Color{255, 170, 60, 0},
                                        .Shape = ParticleShape::Streak, .StreakLength = 0.04f}});
    // Gravity is negative here, so the motes keep rising. They start within 1.2 of the centre over
    // 0.4, and the last is gone by 1.5.
    f.recoveryEfx = Burst("Recovery", {{.Count = 18, .LifetimeMin = 0.6f, .LifetimeMax = 1.1f, .SpeedMin = 1, .SpeedMax = 2.5f,
                                        .Direction = 90, .Spread = 50, .Gravity = -2, .StartSize = 0.3f, .EndSize = 0,
                                        .StartColor = Color{150, 240, 140}, .EndColor = Color{230, 255, 200, 0},
                                        .EmitRadius = 1.2f, .EmitDuration = 0.4f}});
    f.flickerEfx = Burst("Flicker", {{.Count = 24, .LifetimeMin = 0.25f, .LifetimeMax = 0.5f, .SpeedMin = 4, .SpeedMax = 9,
                                      .Spread = 360, .Drag = 4, .StartSize = 0.35f, .EndSize = 0,
                                      .StartColor = Color{200, 150, 255}, .EndColor = Color{120, 60, 220, 0}}});
    // The fire shrinks from 0.8 to 0.2 while the smoke grows from 0.9 to 1.6 and lives longer, so
    // the blast seems to turn into a spreading cloud.
    f.fireballEfx = Burst("Explosion", {{.Count = 26, .LifetimeMin = 0.3f, .LifetimeMax = 0.7f, .SpeedMin = 4, .SpeedMax = 11,
                                         .Spread = 360, .Gravity = -3, .Drag = 3, .StartSize = 0.8f, .EndSize = 0.2f,
                                         .StartColor = Color{255, 214, 90}, .EndColor = Color{200, 60, 30, 0}},
                                        {.Count = 12, .LifetimeMin = 0.7f, .LifetimeMax = 1.2f, .SpeedMin = 1, .SpeedMax = 3,
                                         .Spread = 360, .Gravity = -2, .Drag = 1, .StartSize = 0.9f, .EndSize = 1.6f,
                                         .StartColor = Color{90, 80, 80, 180}, .EndColor = Color{60, 55, 55, 0}}});
    f.stunEfx = StunMark(Color{255, 228, 90});
    // A clash must read from across the arena: more, longer and brighter than a spark, with a
    // flash at its heart.
    f.ClashEfx = Burst("Clash", {{.Count = 30, .LifetimeMin = 0.25f, .LifetimeMax = 0.5f, .SpeedMin = 9, .SpeedMax = 22,
                                  .Spread = 360, .Gravity = 6, .Drag = 3, .StartSize = 0.22f, .EndSize = 0.04f,
                                  .StartColor = Color{255, 255, 235}, .EndColor = Color{255, 150, 40, 0},
                                  .Shape = ParticleShape::Streak, .StreakLength = 0.07f},
                                 {.Count = 6, .LifetimeMin = 0.15f, .LifetimeMax = 0.25f, .SpeedMin = 0, .SpeedMax = 1,
                                  .Spread = 360, .StartSize = 1.6f, .EndSize = 0.4f,
                                  .StartColor = Color{255, 250, 220, 220}, .EndColor = Color{255, 200, 90, 0}}});
    f.BlockedTag = TextTag("BlockedTag", "Blocked!", Color{255, 236, 150}, 1.3f, false);
    f.deadTag = TextTag("DeadTag", "KO", pal.Alert.Lighter(0.2f), 1.3f, false);
    f.wonderTag = TextTag("WonderTag", "?!", pal.Warning, 1.3f, false);
    // The text starts empty because the value is written when the tag is shown. The damage tags
    // below work the same way.
    f.goldTag = TextTag("GoldTag", "", pal.Gold, 1.2f, true);
    // Damage numbers: white over enemies, the alarm colour over the player, both big enough to
    // read on a phone while the fight moves.
    f.DamageTag = TextTag("DamageTag", "", Color{255, 250, 235}, 1.4f, true);
    f.PlayerDamageTag = TextTag("PlayerDamageTag", "", pal.Alert.Lighter(0.1f), 1.6f, true);
}

} // namespace Valdrin::Content
