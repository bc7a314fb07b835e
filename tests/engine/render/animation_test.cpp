/*
 * Plays small clips built in code through an Animator in a real World and checks the parts' local
 * pose, the current state with its time, and the events heard. A controller holds states and
 * transitions; a trigger set by a test is taken up by the next World::Frame, which also advances
 * the clip, follows an exit at its end, fires the events passed and writes the tracks into the
 * parts. Tests that compare exact times step by 0.25 or 0.125 s. The cases of a loop share the
 * fixture's tree, so each destroys its animator before the next one attaches its own.
 */
#include "engine/render/animation.hpp"

#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Frame lengths that binary floats hold exactly, so state times land on key times.
constexpr float QUARTER = 0.25f; // also the longest frame the clock allows
// Half a QUARTER. Three of these make the 0.375 s attack, which two QUARTER frames overshoot by
// exactly one EIGHTH.
constexpr float EIGHTH = 0.125f;

// Difference of two angles folded into [-180, 180].
float AngleGap(float a, float b) { return std::remainder(a - b, 360.0f); }

// One key at time 0 per channel is enough to hold the pose throughout, since a value stays put
// after its last key. The duration then matters only for when a non-looping clip ends.
std::shared_ptr<AnimationClip> HoldArm(float degrees, Vec2 position = {}, float duration = 1, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Duration = duration;
    clip->Loop = loop;
    clip->Tracks.push_back({.Part = "Arm", .Rotation = {{0, degrees}}, .Position = {{0, position}}});
    return clip;
}

// Has no tracks, so only time and events are in play. The events are stored in the order given and
// are not sorted here.
std::shared_ptr<AnimationClip> Empty(float duration, bool loop, std::vector<AnimationEvent> events) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Duration = duration;
    clip->Loop = loop;
    clip->Events = std::move(events);
    return clip;
}

// A fighter-like tree: Fighter > Body > Arm > Hand, with the animator on Fighter.
class AnimatorTest : public ::testing::Test {
protected:
    World world;
    // Tracks find their part by these object names. Each member uses the one before it, so the
    // world and the parents must stay declared first.
    SceneObject* root = world.CreateObject("Fighter");
    SceneObject* body = world.CreateObject("Body", root);
    SceneObject* arm = world.CreateObject("Arm", body);
    SceneObject* hand = world.CreateObject("Hand", arm);
    std::vector<std::string> events;

    // Records every event by name. The name arrives as a string_view and is copied into a string,
    // so the record does not depend on how long the viewed text lives.
    Animator* Attach(std::shared_ptr<AnimatorController> controller) {
        Animator* a = root->AddComponent<Animator>(std::move(controller));
        a->OnEvent([this](std::string_view name) { events.emplace_back(name); });
        return a;
    }
    // Keep dt at QUARTER or below: the clock shortens longer frames, and less time would pass than
    // asked for. Rounding keeps the frame count right when the division is not exact.
    void Run(float seconds, float dt = QUARTER) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
    float ArmRotation() const { return arm->GetTransform().LocalRotation(); }
    Vec2 ArmPosition() const { return arm->GetTransform().LocalPosition(); }
};

// idle (looping) and a one-shot attack that raises the arm and moves it, back to idle at its end.
std::shared_ptr<AnimatorController> IdleAndAttack(float attackDuration = 0.5f) {
    // Loop is left at its default, and the way back to idle relies on this clip ending rather than
    // wrapping.
    auto attack = std::make_shared<AnimationClip>();
    attack->Duration = attackDuration;
    attack->Tracks.push_back({.Part = "Arm",
                              .Rotation = {{0, 0}, {attackDuration, 90}},
                              .Position = {{0, {1, 1}}}});
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "idle", .Clip = HoldArm(0)}, {.Name = "attack", .Clip = attack}};
    c->DefaultState = "idle";
    // A transition without From applies in any state, and one without Trigger is taken when the
    // clip of its From state ends. Tests change Transitions[0], Transitions[1] and States[1] by
    // index, so the order of both lists matters.
    c->Transitions = {{.Trigger = "attack", .To = "attack", .Fade = 0},
                      {.From = "attack", .To = "idle", .Fade = 0}};
    return c;
}

} // namespace

TEST_F(AnimatorTest, KeyframesInterpolateLinearlyAndEasedBetweenKeysAndHoldOutside) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Duration = 2;
    clip->Loop = false;
    // The ease of a key shapes the way to the next key.
    clip->Tracks.push_back({.Part = "Arm",
                            .Rotation = {{0.5f, 0}, {1.0f, 90, Ease::InQuad}, {1.5f, 30}},
                            .Position = {{0, {0, 0}}, {1, {2, -4}}}});
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "swing", .Clip = clip}};
    // Values that no track writes, set before the animator is attached, so that any write to these
    // channels would show at the end.
    arm->GetTransform().SetLocalScale({3, 3});
    hand->GetTransform().SetLocalRotation(17);
    Attach(c);

    struct Sample {
        float Rotation;
        Vec2 Position;
    };
    // The ease belongs to the key at 1.0, so it shapes the stretch from 90 to 30. With the usual
    // square curve half-way gives 0.25 and so 75 degrees, where a linear blend would give 60.
    const float eased = 90 + (30 - 90) * Evaluate(Ease::InQuad, 0.5f);
    const std::vector<Sample> expected = {
        {0, {0.5f, -1}},   // 0.25: before the first rotation key
        {0, {1, -2}},      // 0.5
        {45, {1.5f, -3}},  // 0.75: linear half-way
        {90, {2, -4}},     // 1.0
        {eased, {2, -4}},  // 1.25: eased half-way
        {30, {2, -4}},     // 1.5
        {30, {2, -4}},     // 1.75: after the last key
        {30, {2, -4}},     // 2.0
        {30, {2, -4}},     // past the end of a non-looping clip
    };
    // Each frame advances before the pose is read, so entry i belongs to time (i + 1) * 0.25 and
    // the pose at 0 is not sampled.
    for (size_t i = 0; i < expected.size(); ++i) {
        world.Frame(QUARTER);
        SCOPED_TRACE("t = " + std::to_string(QUARTER * static_cast<float>(i + 1)));
        EXPECT_NEAR(ArmRotation(), expected[i].Rotation, 1e-4f);
        EXPECT_NEAR(ArmPosition().x, expected[i].Position.x, 1e-5f);
        EXPECT_NEAR(ArmPosition().y, expected[i].Position.y, 1e-5f);
    }
    EXPECT_EQ(arm->GetTransform().LocalScale(), (Vec2{3, 3})) << "a channel no clip animates is never written";
    EXPECT_EQ(hand->GetTransform().LocalRotation(), 17) << "a part without a track is never written";
}

TEST_F(AnimatorTest, TriggerStartsTheAttackAndItsEndReturnsToIdleOnTime) {
    Animator* anim = Attach(IdleAndAttack(0.375f));
    world.Frame(EIGHTH);
    EXPECT_TRUE(anim->IsInState("idle"));

    anim->SetTrigger("attack");
    // The trigger is taken up before time advances, so the whole frame goes to the attack: 0.25 of
    // 0.375 s is two thirds of the way to 90, or 60 degrees.
    world.Frame(QUARTER);
    EXPECT_TRUE(anim->IsInState("attack"));
    EXPECT_FLOAT_EQ(anim->StateTime(), QUARTER);
    EXPECT_NEAR(ArmRotation(), 60, 1e-4f);
    EXPECT_EQ(ArmPosition(), (Vec2{1, 1}));

    world.Frame(QUARTER); // passes the end by 0.125 s
    EXPECT_TRUE(anim->IsInState("idle"));
    EXPECT_FLOAT_EQ(anim->StateTime(), EIGHTH) << "the rest of the frame goes to the next state";
    EXPECT_EQ(ArmRotation(), 0);
    EXPECT_EQ(ArmPosition(), (Vec2{0, 0})) << "idle puts the channel attack moved back to rest";
}

TEST_F(AnimatorTest, ExitFadeStartsFromTheEndOfTheClipNotFromTheLastFrameShown) {
    auto c = IdleAndAttack(0.375f);
    c->Transitions[1].Fade = 0.25f;
    Animator* anim = Attach(c);
    // Set before the animator has run at all; the first frame enters idle and leaves it for the
    // attack in the same evaluation.
    anim->SetTrigger("attack");
    world.Frame(QUARTER); // 60 degrees shown
    world.Frame(QUARTER); // the clip ends at 90, then 0.125 s of the fade back to 0
    EXPECT_TRUE(anim->IsInState("idle"));
    // 0.125 s of a 0.25 s fade is half-way from 90 to 0. Had the fade begun at the 60 degrees last
    // shown, this would read 30.
    EXPECT_NEAR(ArmRotation(), 45, 1e-4f);
}

// A trigger is tried once, in the evaluation after it was set, against the state reached so far.
TEST_F(AnimatorTest, TriggersAreConsumedInOrderByTheNextEvaluationAndOtherwiseDropped) {
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "idle", .Clip = HoldArm(0)},
                 {.Name = "hit", .Clip = HoldArm(10, {}, 0.5f, false)},
                 {.Name = "congrat", .Clip = HoldArm(20)},
                 {.Name = "attack", .Clip = HoldArm(30, {}, 0.5f, false)}};
    // hit and congrat can be entered from any state, attack only from idle. The last two have no
    // trigger and lead back to idle when their one-shot clips end.
    c->Transitions = {{.Trigger = "hit", .To = "hit", .Fade = 0},
                      {.Trigger = "congrat", .To = "congrat", .Fade = 0},
                      {.From = "idle", .Trigger = "attack", .To = "attack", .Fade = 0},
                      {.From = "hit", .To = "idle", .Fade = 0},
                      {.From = "attack", .To = "idle", .Fade = 0}};

    struct Case {
        std::vector<std::string> Triggers;
        std::string Expected;
    };
    // In the last case the first trigger has already moved the state to attack, so the second
    // finds no transition from idle to match and is dropped without harm to the first.
    const std::vector<Case> cases = {
        {{"hit", "congrat"}, "congrat"},
        {{"congrat", "hit"}, "hit"},
        {{"attack", "hit"}, "hit"},          // from attack, through the any-state hit
        {{"hit", "attack"}, "hit"},          // attack only leaves idle: dropped
        {{"unknown"}, "idle"},
        {{"attack", "attack"}, "attack"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Expected);
        Animator* anim = Attach(c);
        // Settles the animator in idle first. The frame after the triggers is far shorter than the
        // 0.5 s one-shots, so the state reached is still current when checked.
        world.Frame(EIGHTH);
        for (const std::string& t : k.Triggers) anim->SetTrigger(t);
        world.Frame(EIGHTH);
        EXPECT_EQ(anim->CurrentState(), k.Expected);
        // Two animators on the same tree would both write the arm, so the old one goes before the
        // next case attaches its own.
        world.Destroy(anim);
        world.Frame(EIGHTH);
    }

    Animator* anim = Attach(c);
    world.Frame(EIGHTH);
    anim->SetTrigger("hit");
    world.Frame(EIGHTH);
    anim->SetTrigger("attack"); // not from hit: must not wait for idle
    // hit has 0.375 s left, so idle is back half-way through this run. An attack started then
    // would last 0.5 s and still be playing at the end, where the check would catch it.
    Run(0.75f, EIGHTH);         // a kept trigger would have started the attack by now
    EXPECT_TRUE(anim->IsInState("idle")) << "an unmatched trigger is not kept for later";

    anim->SetTrigger("hit");
    // Withdraws the trigger before any frame has had the chance to take it up.
    anim->ResetTrigger("hit");
    world.Frame(EIGHTH);
    EXPECT_TRUE(anim->IsInState("idle"));

    anim->SetEnabled(false);
    anim->SetTrigger("hit");
    anim->SetEnabled(true);
    world.Frame(EIGHTH);
    EXPECT_TRUE(anim->IsInState("idle")) << "a trigger set while switched off is dropped";
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItsTargetOnlyWhenAllowed) {
    for (bool toSelf : {true, false}) {
        SCOPED_TRACE(toSelf ? "restarts" : "keeps playing");
        auto c = IdleAndAttack(1.0f);
        c->Transitions[0].ToSelf = toSelf;
        Animator* anim = Attach(c);
        anim->SetTrigger("attack");
        world.Frame(QUARTER);
        world.Frame(QUARTER);
        anim->SetTrigger("attack");
        world.Frame(QUARTER);
        EXPECT_TRUE(anim->IsInState("attack"));
        // The clip lasts 1 s, so it cannot end by itself here. A restart leaves only the third
        // frame's 0.25 s on the clock; without it all three frames add up to 0.75.
        EXPECT_FLOAT_EQ(anim->StateTime(), toSelf ? 0.25f : 0.75f);
        world.Destroy(anim);
        world.Frame(QUARTER);
    }
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderEvenWhenOneFramePassesSeveral) {
    auto c = std::make_shared<AnimatorController>();
    // Listed out of time order on purpose: c, a, end, b must still be heard as a, b, c, end.
    c->States = {{.Name = "throw",
                  .Clip = Empty(1, false, {{0.6f, "c"}, {0.2f, "a"}, {1.0f, "end"}, {0.4f, "b"}})}};
    Animator* anim = Attach(c);
    // Four times 0.25 s is exactly the clip's length, so the event at 1.0 sits right on the end of
    // the frame and must be included.
    anim->Speed = 4;
    world.Frame(QUARTER); // one frame covers the whole clip
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c", "end"}));
    Run(1);
    EXPECT_EQ(events.size(), 4u) << "a finished clip fires nothing more";

    // Small frames, the last one ending exactly on the end event's time.
    events.clear();
    anim->Speed = 1;
    // Playing the state that is already current starts it over, which makes its events due again.
    anim->Play("throw");
    Run(1, EIGHTH);
    // Runs on past the end, since an event lying exactly on a frame boundary could also be fired
    // twice, once by each of the two frames that touch it.
    Run(0.5f, EIGHTH);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c", "end"}));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryCycleAcrossTheWrap) {
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "idle", .Clip = Empty(1, true, {{0, "start"}, {0.9f, "late"}})}};
    Animator* anim = Attach(c);
    // The 2.5 s hold start at 0, 1 and 2 and late at 0.9 and 1.9, which makes five events. Two
    // frames at speed 5 cover the same 2.5 s below and must give the same list.
    Run(2.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "late", "start", "late", "start"}));

    events.clear();
    anim->Play("idle");
    anim->Speed = 5; // 1.25 s of clip per frame: a whole cycle and a wrap each frame
    world.Frame(QUARTER);
    world.Frame(QUARTER);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "late", "start", "late", "start"}));
}

TEST_F(AnimatorTest, AListenerSeesThePoseOfItsEventsTimeWhateverTheFrameLength) {
    // The arm swings through 0 degrees at the release key and on to 40; a listener reading the
    // hand there (a throw) must find the keyed pose, not the one of the frame that passed the key.
    auto swing = std::make_shared<AnimationClip>();
    swing->Duration = 0.5f;
    swing->Tracks.push_back({.Part = "Arm", .Rotation = {{0, -40}, {0.2f, 0, Ease::OutQuad}, {0.5f, 40}}});
    swing->Events = {{0.2f, "release"}, {0.45f, "rearm"}};
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "swing", .Clip = swing}};
    // The swing's keys worked out independently: linear from -40 to 0 over 0.2 s, then eased from
    // 0 to 40 over the remaining 0.3 s.
    const auto pose = [](float t) {
        return t <= 0.2f ? -40 + 40 * t / 0.2f : 40 * Evaluate(Ease::OutQuad, (t - 0.2f) / 0.3f);
    };
    // Frames of 0.09 s end at 0.18 and 0.27, well to either side of the release at 0.2, so a
    // listener shown the frame's own pose would be clearly off.
    const std::vector<std::vector<float>> frameLengths = {
        {1 / 30.0f}, {1 / 60.0f}, {1 / 120.0f}, {1 / 144.0f}, {0.007f, 0.016f, 0.033f, 0.012f}, {0.09f}};
    for (const auto& lengths : frameLengths) {
        Animator* anim = Attach(c);
        std::vector<float> atRelease, atRearm;
        // Read in world space, as a throw would. Nothing else in the chain is turned, so the
        // hand's rotation equals the arm's and should be 0 at the release.
        anim->OnEvent("release", [&] { atRelease.push_back(hand->GetTransform().Rotation()); });
        anim->OnEvent("rearm", [&] { atRearm.push_back(ArmRotation()); });
        float t = 0;
        for (size_t i = 0; t < 0.5f; ++i) {
            const float dt = lengths[i % lengths.size()];
            world.Frame(dt);
            t += dt;
            // Beyond 0.5 s the formula would feed the ease a value above 1, so the frame that
            // passes the end is left out.
            if (t < 0.5f) {
                EXPECT_NEAR(ArmRotation(), pose(t), 0.01f) << "the frame's own pose after the listeners";
            }
        }
        SCOPED_TRACE("first frame " + std::to_string(lengths[0]));
        ASSERT_EQ(atRelease.size(), 1u);
        EXPECT_NEAR(atRelease[0], 0, 1e-3f);
        ASSERT_EQ(atRearm.size(), 1u);
        EXPECT_NEAR(atRearm[0], pose(0.45f), 1e-3f);
        // The listeners hold references to this round's vectors, so the animator has to go before
        // those do.
        world.Destroy(anim);
        world.Frame(QUARTER);
    }
}

TEST_F(AnimatorTest, NamedListenersHearTheirOwnEventsAndAnOffSwitchCancelsTheRest) {
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "attack", .Clip = Empty(1, false, {{0.1f, "release"}, {0.2f, "rearm"}})}};
    Animator* anim = Attach(c);
    int releases = 0;
    int rearms = 0;
    anim->OnEvent("release", [&] { ++releases; });
    // The id returned here is what takes this one listener off again; the release listener must go
    // on counting without it.
    const int rearmId = anim->OnEvent("rearm", [&] { ++rearms; });
    Run(0.5f);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(rearms, 1);

    anim->RemoveEventHandler(rearmId);
    anim->Play("attack");
    Run(0.5f);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(rearms, 1);

    // Death at the release moment: the later event of the same frame is not heard.
    events.clear();
    // Joins the listeners already there, and the recording one from Attach still hears this
    // release. One 0.25 s frame passes both 0.1 and 0.2, so only the switch-off keeps rearm out of
    // the list.
    anim->OnEvent("release", [anim] { anim->SetEnabled(false); });
    anim->Play("attack");
    world.Frame(QUARTER);
    EXPECT_EQ(events, (std::vector<std::string>{"release"}));
}

TEST_F(AnimatorTest, SpeedZeroOrTimeScaleZeroFreezesPlaybackEventsAndExit) {
    for (bool bySpeed : {true, false}) {
        SCOPED_TRACE(bySpeed ? "Speed 0" : "time scale 0");
        auto c = IdleAndAttack(0.5f);
        // The state holds its clip as const. Casting that away is legal because IdleAndAttack
        // created the clip as a non-const object, and each round builds its own.
        std::const_pointer_cast<AnimationClip>(c->States[1].Clip)->Events = {{0.3f, "release"}};
        Animator* anim = Attach(c);
        anim->SetTrigger("attack");
        world.Frame(EIGHTH);
        const float pose = ArmRotation();
        if (bySpeed) {
            anim->Speed = 0;
        } else {
            world.GetClock().SetTimeScale(0);
        }
        Run(2, EIGHTH);
        EXPECT_TRUE(anim->IsInState("attack"));
        EXPECT_FLOAT_EQ(anim->StateTime(), EIGHTH);
        EXPECT_EQ(ArmRotation(), pose);
        EXPECT_TRUE(events.empty());

        anim->Speed = 1;
        world.GetClock().SetTimeScale(1);
        // Continues from the frozen 0.125 s to 0.625 s, passing the event at 0.3 and the end at
        // 0.5, so the release must be heard once and idle reached.
        Run(0.5f, EIGHTH);
        EXPECT_TRUE(anim->IsInState("idle"));
        EXPECT_EQ(events, (std::vector<std::string>{"release"}));
        events.clear();
        world.Destroy(anim);
        world.Frame(EIGHTH);
    }
}

TEST_F(AnimatorTest, SwitchedOffLeavesPartsAloneAndOnAgainResumesFromWhereTheyAre) {
    auto spin = std::make_shared<AnimationClip>();
    spin->Duration = 2;
    spin->Loop = true;
    spin->Tracks.push_back({.Part = "Arm", .Rotation = {{0, 0}, {2, 90}}});
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "idle", .Clip = spin}, {.Name = "hit", .Clip = HoldArm(45)}};
    c->Transitions = {{.Trigger = "hit", .To = "hit"}};
    // Sets how long the animator takes to blend from the pose it finds to its own after being
    // switched on again; the two frames at the end cover exactly this time.
    c->EnableFade = 0.5f;
    Animator* anim = Attach(c);
    Run(0.5f);
    anim->SetEnabled(false);

    // Physics takes over the dead body.
    arm->GetTransform().SetLocalRotation(123);
    arm->GetTransform().SetLocalPosition({5, 5});
    anim->SetTrigger("hit");
    Run(1);
    EXPECT_EQ(ArmRotation(), 123);
    EXPECT_EQ(ArmPosition(), (Vec2{5, 5}));

    anim->SetEnabled(true);
    world.Frame(QUARTER);
    EXPECT_TRUE(anim->IsInState("idle"));
    EXPECT_FLOAT_EQ(anim->StateTime(), 0.75f) << "resumes its time";
    // At 0.75 s of the 2 s clip the arm belongs at 33.75 degrees. Half of the 0.5 s blend has
    // passed, so it shows the middle between 123 and that, 78.375.
    const float target = 0.75f / 2 * 90;
    EXPECT_NEAR(ArmRotation(), (123 + target) / 2, 1e-3f) << "half-way through the take-over blend";
    world.Frame(QUARTER);
    EXPECT_NEAR(ArmRotation(), 1.0f / 2 * 90, 1e-4f);
}

TEST_F(AnimatorTest, ObjectDeactivationRestartsTheDefaultState) {
    // A 1 s attack is only half done when the object goes inactive, so finding idle afterwards is
    // due to the restart and not to the clip having ended. Switching off just the component keeps
    // state and time instead.
    Animator* anim = Attach(IdleAndAttack(1.0f));
    anim->SetTrigger("attack");
    Run(0.5f);
    root->SetActive(false);
    Run(0.5f);
    root->SetActive(true);
    world.Frame(QUARTER);
    EXPECT_TRUE(anim->IsInState("idle"));
    EXPECT_FLOAT_EQ(anim->StateTime(), QUARTER);
    EXPECT_EQ(ArmRotation(), 0);
}

TEST_F(AnimatorTest, CrossFadeTakesTheShortArcAndEndsExactlyOnTheTargetPose) {
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "low", .Clip = HoldArm(350, {0, 0})}, {.Name = "high", .Clip = HoldArm(10, {4, 0})}};
    c->Transitions = {{.Trigger = "go", .To = "high", .Fade = 0.5f}, {.Trigger = "back", .To = "low", .Fade = 0.5f}};
    Animator* anim = Attach(c);
    world.Frame(QUARTER);

    anim->SetTrigger("go");
    // Half of the 0.5 s fade: 20 degrees the short way from 350, so 10 of them reach 0. AngleGap
    // accepts 0 and 360 alike.
    world.Frame(QUARTER);
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_NEAR(AngleGap(ArmRotation(), 0), 0, 1e-3f) << "350 to 10 passes through 0, not 180";
    EXPECT_NEAR(ArmPosition().x, 2, 1e-5f);
    world.Frame(QUARTER);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(ArmRotation(), 10);
    EXPECT_EQ(ArmPosition(), (Vec2{4, 0}));

    // Interrupted half-way, the next fade starts from the blended pose, not from either state.
    anim->SetTrigger("back");
    world.Frame(QUARTER);
    anim->SetTrigger("go");
    world.Frame(QUARTER);
    // The broken-off fade back had reached 0 degrees and x = 2, so half-way to {10, x = 4} is 5
    // and 3. Starting from the low state instead would give 0 degrees and 2.
    EXPECT_NEAR(AngleGap(ArmRotation(), 5), 0, 1e-3f);
    EXPECT_NEAR(ArmPosition().x, 3, 1e-5f);
    world.Frame(QUARTER);
    EXPECT_EQ(ArmRotation(), 10);
}

TEST_F(AnimatorTest, MissingPartsUnknownStatesAndAbsentControllerAreTolerated) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Duration = 1;
    clip->Loop = true;
    // The tree has no Tail, so this track has nothing to write to; the Hand track after it must
    // work all the same.
    clip->Tracks.push_back({.Part = "Tail", .Rotation = {{0, 40}}});
    clip->Tracks.push_back({.Part = "Hand", .Rotation = {{0, 0}, {1, 60}}});
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "idle", .Clip = clip}, {.Name = "rest"}};
    c->DefaultState = "nowhere";
    // Neither go transition can be taken: the first leads to a state that does not exist, the
    // second leaves one that does not. The trigger must leave idle playing.
    c->Transitions = {{.Trigger = "go", .To = "missing"}, {.From = "ghost", .Trigger = "go", .To = "rest"},
                      {.Trigger = "rest", .To = "rest", .Fade = 0}};
    Animator* anim = Attach(c);
    world.Frame(QUARTER);
    EXPECT_TRUE(anim->IsInState("idle")) << "an unknown default falls back to the first state";
    EXPECT_NEAR(hand->GetTransform().LocalRotation(), 15, 1e-4f) << "a deep part is found";
    anim->SetTrigger("go");
    world.Frame(QUARTER);
    EXPECT_TRUE(anim->IsInState("idle"));
    anim->SetTrigger("rest");
    world.Frame(QUARTER);
    EXPECT_EQ(hand->GetTransform().LocalRotation(), 0) << "a state without a clip holds the rest pose";

    // Attached without a controller, so setting a trigger, playing a state and running a frame
    // must all pass quietly, with an empty name as the current state.
    Animator* bare = root->AddComponent<Animator>();
    bare->SetTrigger("go");
    bare->Play("idle");
    world.Frame(QUARTER);
    EXPECT_EQ(bare->CurrentState(), "");
    bare->Controller = c; // bound on its next frame
    world.Frame(QUARTER);
    EXPECT_TRUE(bare->IsInState("idle"));
}
