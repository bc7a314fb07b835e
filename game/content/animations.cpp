/*
 * Builds the keyframed clips and the state machines that move the player, the plain fighters and
 * the wizard. Small helpers make one track each, a clip gathers the tracks, and a controller ties
 * clips to states and trigger names. The public functions build their controller on the first call
 * and hand the same read-only object to every later caller, so nothing that belongs to a single
 * character may be kept in it. Events inside the throw and cast clips mark the moment the missile
 * leaves, which ties their times to the keys around them.
 */
#include "game/content/animations.hpp"

#include "game/foundation/game_names.hpp"

namespace Valdrin::Content {

using Engine::AnimationClip;
using Engine::AnimationTrack;
using Engine::Ease;
using Engine::Vec2;
namespace GameConst = Utilities::GameConst;

namespace {

// Makes a track that only turns the part. The keys are time and angle, and are written in rising
// time with the last one on the clip's duration.
AnimationTrack Rotation(const char* part, std::initializer_list<Engine::Keyframe<float>> keys) {
    AnimationTrack t;
    t.Part = part;
    t.Rotation = keys;
    return t;
}

// Moves a part from rest to rest plus lift at half time and back. The first and last keys are
// equal, so a looping clip repeats without a jump. The torso in Idle goes from y 2.2 to 2.14 at
// 0.8 and is back at 2.2 at 1.6.
AnimationTrack Bob(const char* part, Vec2 rest, float lift, float duration) {
    AnimationTrack t;
    t.Part = part;
    t.Position = {{0, rest, Ease::InOutSine}, {duration / 2, rest + Vec2{0, lift}, Ease::InOutSine}, {duration, rest}};
    return t;
}

// The facing is 1 or -1 and mirrors the angles: the back arm swings between 12 and 18 for the
// player and between -12 and -18 for the enemies. The torso's bob is vertical and needs no
// mirroring.
std::shared_ptr<AnimationClip> Idle(float facing) {
    auto c = std::make_shared<AnimationClip>();
    c->Name = "idle";
    c->Duration = 1.6f;
    c->Loop = true;
    c->Tracks = {
        Bob("Torso", {0, 2.2f}, -0.06f, 1.6f),
        Rotation("ArmBack", {{0, 12 * facing, Ease::InOutSine}, {0.8f, 18 * facing, Ease::InOutSine}, {1.6f, 12 * facing}}),
        Rotation("Head", {{0, 0, Ease::InOutSine}, {0.8f, 3 * facing, Ease::InOutSine}, {1.6f, 0}}),
    };
    return c;
}

} // namespace

// The lambda runs once, when the static is first initialised, and the result is shared from then
// on.
std::shared_ptr<const Engine::AnimatorController> PlayerAnimations() {
    static const auto controller = [] {
        auto attack = std::make_shared<AnimationClip>();
        attack->Name = "attack";
        attack->Duration = 0.42f;
        // Wind back, whip forward and let go as the arm passes its aimed line (arm and torso
        // both at rest at the release key), so the spear leaves exactly along the dotted line.
        constexpr float RELEASE = 0.2f;
        attack->Tracks = {
            Rotation("ArmFront", {{0, 0, Ease::OutQuad}, {0.12f, -38, Ease::InQuad}, {RELEASE, 0, Ease::OutQuad},
                                  {0.27f, 16, Ease::InOutSine}, {0.42f, 0}}),
            Rotation("Torso", {{0, 0, Ease::OutQuad}, {0.12f, 6, Ease::InQuad}, {RELEASE, 0, Ease::OutQuad},
                               {0.28f, -6, Ease::InOutSine}, {0.42f, 0}}),
            Rotation("ArmBack", {{0, 12, Ease::OutQuad}, {0.12f, 40}, {0.24f, -10, Ease::OutQuad}, {0.42f, 12}}),
        };
        // The release event uses the same constant as the keys above, so both move together when
        // it changes. It has to stay after the wind-back key at 0.12 and before the follow-through
        // key at 0.27. The rearm event comes 0.16 after the release and still 0.06 before the clip
        // ends.
        attack->Events = {{RELEASE, "release"}, {0.36f, "rearm"}};
        auto c = std::make_shared<Engine::AnimatorController>();
        c->States = {{"idle", Idle(1), 1}, {"attack", attack, 1}};
        c->DefaultState = "idle";
        c->Transitions = {{"", GameConst::ATTACK_TRIGGER, "attack", 0.04f, true}, {"attack", "", "idle", 0.12f}};
        return c;
    }();
    return controller;
}

namespace {

// The enemies' idle, hit and cheer, with their transitions.
std::shared_ptr<Engine::AnimatorController> EnemyStates() {
    // Returns a new, still writable controller on each call. The wizard relies on this to append
    // its cast without changing the controller that the plain fighters share.
    auto hit = std::make_shared<AnimationClip>();
    hit->Name = "hit";
    hit->Duration = 0.32f;
    // The flinch peaks at 0.08, a quarter of the clip, and spends the rest settling, so the blow
    // looks sharp and the recovery slow.
    hit->Tracks = {
        Rotation("Torso", {{0, 0, Ease::OutQuad}, {0.08f, -12, Ease::InOutSine}, {0.32f, 0}}),
        Rotation("Head", {{0, 0, Ease::OutQuad}, {0.08f, -14, Ease::InOutSine}, {0.32f, 0}}),
    };
    auto cheer = std::make_shared<AnimationClip>();
    cheer->Name = "congrat";
    cheer->Duration = 0.7f;
    cheer->Loop = true;
    cheer->Tracks = {
        Rotation("ArmBack", {{0, -150, Ease::InOutSine}, {0.35f, -170, Ease::InOutSine}, {0.7f, -150}}),
        Bob("Torso", {0, 2.2f}, 0.25f, 0.7f),
    };
    auto c = std::make_shared<Engine::AnimatorController>();
    c->States = {{"idle", Idle(-1), 1}, {"hit", hit, 1}, {"congrat", cheer, 1}};
    c->DefaultState = "idle";
    c->Transitions = {{"", GameConst::HIT_TRIGGER, "hit", 0.03f, true},
                      {"hit", "", "idle", 0.1f},
                      {"", GameConst::CONGRAT_TRIGGER, "congrat", 0.15f, false},
                      {"", GameConst::IDLE_TRIGGER, "idle", 0.15f, false}};
    return c;
}

} // namespace

std::shared_ptr<const Engine::AnimatorController> FighterAnimations() {
    static const std::shared_ptr<const Engine::AnimatorController> controller = EnemyStates();
    return controller;
}

std::shared_ptr<const Engine::AnimatorController> WizardAnimations() {
    static const auto controller = [] {
        auto cast = std::make_shared<AnimationClip>();
        cast->Name = "attack";
        cast->Duration = 0.6f;
        // The free hand sweeps up and the body leans into the cast; the staff arm and the torso
        // are back at rest on the release key, so the fireball leaves along the turned staff.
        constexpr float RELEASE = 0.3f;
        // The three tracks for the arms and torso share the RELEASE key with the event below. The
        // front arm then holds 0 up to the end through two equal keys, so it stays still after the
        // shot.
        cast->Tracks = {
            Rotation("ArmBack", {{0, 12, Ease::OutQuad},
                                 {0.18f, -120, Ease::InQuad},
                                 {RELEASE, -60, Ease::OutQuad},
                                 {0.6f, 12}}),
            Rotation("Torso", {{0, 0, Ease::OutQuad},
                               {0.18f, -8, Ease::InQuad},
                               {RELEASE, 0, Ease::OutQuad},
                               {0.4f, 5, Ease::InOutSine},
                               {0.6f, 0}}),
            Rotation("ArmFront",
                     {{0, 0, Ease::OutQuad}, {0.18f, -14, Ease::InQuad}, {RELEASE, 0}, {0.6f, 0}}),
            Rotation("Head", {{0, 0, Ease::OutQuad}, {0.18f, -10, Ease::InOutSine}, {0.6f, 0}}),
        };
        cast->Events = {{RELEASE, "release"}};
        auto c = EnemyStates();
        c->States.push_back({"attack", cast, 1});
        // The state is added under the same text that these rows name, so renaming it means
        // changing the state and both rows.
        c->Transitions.push_back({"", GameConst::ATTACK_TRIGGER, "attack", 0.05f, true});
        c->Transitions.push_back({"attack", "", "idle", 0.15f});
        return std::shared_ptr<const Engine::AnimatorController>(c);
    }();
    return controller;
}

} // namespace Valdrin::Content
