/*
 * Drives the clock, routines, scheduler, interval timers and tweens frame by frame at 60 Hz and
 * checks when each callback runs and when its work leaves the list. Apart from the clock test,
 * which steps a bare Clock by hand, the tests build their own World, so no state carries over
 * between them. Many runs stop a few frames before or after a due time, so that the checks don't
 * hang on the exact frame. Several tests set the time scale to zero to tell game time from real
 * time.
 */
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {
const float DT = 1.0f / 60;

// Adding half before the cast rounds to the nearest frame for seconds of zero or more: 0.45 gives
// 27 frames, 0.55 gives 33.
void RunSeconds(World& w, float seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) w.Frame(DT);
}

class Host : public Component {
public:
    std::vector<std::string> Log;
    bool Hold = true;

    Routine Steps() {
        Log.push_back("start");
        co_await Wait(0.5f);
        Log.push_back("half");
        co_await WaitWhile([this] { return Hold; });
        Log.push_back("released");
        co_await NextFrame();
        Log.push_back("next");
    }
    // Never returns, so it leaves the routine list only when it is stopped or its host ends.
    Routine Forever() {
        while (true) {
            Log.push_back("tick");
            co_await Wait(0.1f);
        }
    }
    Routine RealTime() {
        co_await WaitUnscaled(0.25f);
        Log.push_back("unscaled");
    }
};
} // namespace

TEST(Clock, FixedStepsFollowGameTimeAndResyncAfterAStall) {
    Clock c;
    int steps = 0;
    // Each frame adds 1/60 s and a step uses 1/50 s, so about five frames in six take a step.
    for (int i = 0; i < 60; ++i) {
        c.BeginFrame(DT);
        steps += c.TakeFixedSteps();
        c.EndFrame();
    }
    EXPECT_EQ(steps, 50) << "one second at 60 Hz frames is 50 physics steps";
    c.BeginFrame(1.0f); // a stall: clamped, then capped
    EXPECT_EQ(c.TakeFixedSteps(), Clock::MAX_STEPS_PER_FRAME);
    EXPECT_LT(c.FixedAlpha(), 1.0f);
    c.SetTimeScale(0);
    c.BeginFrame(DT);
    // No game time is added here, so a step could only come from time left by the stall; zero
    // shows that the backlog past the cap was dropped.
    EXPECT_EQ(c.TakeFixedSteps(), 0);
    EXPECT_FLOAT_EQ(c.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(c.UnscaledDeltaTime(), DT);
}

TEST(Routines, RunToFirstWaitThenFollowTheirWaits) {
    World w;
    auto* h = w.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(h->Steps());
    EXPECT_EQ(h->Log, (std::vector<std::string>{"start"})) << "runs synchronously up to its first wait";
    RunSeconds(w, 0.45f);
    EXPECT_EQ(h->Log.size(), 1u);
    RunSeconds(w, 0.1f);
    EXPECT_EQ(h->Log.back(), "half");
    RunSeconds(w, 1.0f);
    EXPECT_EQ(h->Log.back(), "half") << "waits while the condition holds";
    h->Hold = false;
    // Each wait takes a frame of its own: this one finds the condition false and runs on to
    // NextFrame, the next one resumes from there and reaches the end, which drops the routine from
    // the count.
    w.Frame(DT);
    EXPECT_EQ(h->Log.back(), "released");
    w.Frame(DT);
    EXPECT_EQ(h->Log.back(), "next");
    EXPECT_EQ(w.GetRoutines().Count(), 0u);
}

TEST(Routines, StopAllAndHostEndings) {
    World w;
    SceneObject* o = w.CreateObject("h");
    auto* h = o->AddComponent<Host>();
    h->StartRoutine(h->Forever());
    RunSeconds(w, 0.35f);
    size_t ticks = h->Log.size();
    EXPECT_GE(ticks, 3u);
    h->StopAllRoutines();
    RunSeconds(w, 0.5f);
    EXPECT_EQ(h->Log.size(), ticks);

    h->StartRoutine(h->Forever());
    o->SetActive(false);
    EXPECT_EQ(w.GetRoutines().Count(), 0u) << "a routine ends when its host stops being live";

    o->SetActive(true);
    h->StartRoutine(h->Forever());
    w.Destroy(o);
    w.Frame(DT);
    EXPECT_EQ(w.GetRoutines().Count(), 0u) << "and with its host's destruction";
}

TEST(Routines, ScaledWaitsStopAtTimeScaleZeroUnscaledGoOn) {
    World w;
    auto* h = w.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(h->Steps());
    h->StartRoutine(h->RealTime());
    // Steps has logged its start before the scale drops, as StartRoutine runs it to its first
    // wait. None of its 0.5 s passes in the frozen second, so the full wait still lies ahead: 33
    // frames against 30.
    w.GetClock().SetTimeScale(0);
    RunSeconds(w, 1.0f);
    EXPECT_EQ(h->Log, (std::vector<std::string>{"start", "unscaled"}));
    w.GetClock().SetTimeScale(1);
    RunSeconds(w, 0.55f);
    EXPECT_EQ(h->Log.back(), "half");
}

TEST(Scheduler, PauseAllFreezesOnlyPendingCallsAndResumeReleasesThem) {
    World w;
    auto& s = w.GetScheduler();
    std::vector<std::string> fired;
    s.After(0.5f, [&] { fired.push_back("before"); });
    RunSeconds(w, 0.25f);
    // Half of the first call's delay is used up here. The 12 frames after resuming stay short of
    // the 15 it still needs, and 6 more take it past them.
    s.PauseAll();
    s.After(0.5f, [&] { fired.push_back("during"); });
    RunSeconds(w, 1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"during"})) << "a call made after the pause runs normally";
    s.ResumeAll();
    RunSeconds(w, 0.2f);
    EXPECT_EQ(fired.size(), 1u) << "the frozen call still has about 0.25 s to go";
    RunSeconds(w, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"during", "before"}));
}

TEST(Scheduler, CancelOwnerBindingAndUnscaledCalls) {
    World w;
    auto& s = w.GetScheduler();
    // Each call adds its own power of ten, so the sum shows which ones ran: 1100 is the unscaled
    // and the scaled call, without the cancelled 1 or the bound 10.
    int fired = 0;
    CallHandle h = s.After(0.1f, [&] { fired += 1; });
    EXPECT_TRUE(s.IsPending(h));
    s.Cancel(h);
    EXPECT_FALSE(h);
    s.Cancel(h); // cancelling twice is harmless

    SceneObject* owner = w.CreateObject("owner");
    CallHandle bound = s.After(0.1f, [&] { fired += 10; }, owner);
    w.Destroy(owner);
    EXPECT_FALSE(s.IsPending(bound));

    s.AfterUnscaled(0.1f, [&] { fired += 100; });
    s.After(0.1f, [&] { fired += 1000; });
    w.GetClock().SetTimeScale(0);
    RunSeconds(w, 0.5f);
    EXPECT_EQ(fired, 100);
    w.GetClock().SetTimeScale(1);
    RunSeconds(w, 0.2f);
    EXPECT_EQ(fired, 1100);
    EXPECT_EQ(s.PendingCount(), 0u);
}

TEST(Scheduler, CallsMadeInsideACallRunLater) {
    World w;
    auto& s = w.GetScheduler();
    std::vector<int> order;
    s.After(0, [&] {
        order.push_back(1);
        // Due at once, yet held for the next frame. Otherwise a call that keeps rescheduling
        // itself with zero delay would never let the frame finish.
        s.After(0, [&] { order.push_back(2); });
    });
    w.Frame(DT);
    EXPECT_EQ(order, (std::vector<int>{1}));
    w.Frame(DT);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(IntervalTimer, DelayPeriodLimitAndCompletion) {
    World w;
    std::vector<int> ticks;
    bool done = false;
    // Ticks are due at 0.5, 0.75 and 1.0 s and are numbered from 1. The runs end at 0.45, 0.55 and
    // 1.15 s, so they see none, one and all three.
    w.GetTimers().Start({.InitialDelay = 0.5f, .Period = 0.25f, .TickLimit = 3,
                         .OnTick = [&](int t) { ticks.push_back(t); }, .OnComplete = [&] { done = true; }});
    RunSeconds(w, 0.45f);
    EXPECT_TRUE(ticks.empty());
    RunSeconds(w, 0.1f);
    EXPECT_EQ(ticks, (std::vector<int>{1}));
    RunSeconds(w, 0.6f);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(done);

    int unscaled = 0;
    TimerHandle h = w.GetTimers().Start({.Period = 0.1f, .Unscaled = true, .OnTick = [&](int) { ++unscaled; }});
    w.GetClock().SetTimeScale(0);
    RunSeconds(w, 0.5f);
    EXPECT_GE(unscaled, 4);
    w.GetTimers().Stop(h);
    int after = unscaled;
    RunSeconds(w, 0.5f);
    EXPECT_EQ(unscaled, after);
}

TEST(Tween, ValueReachesItsTargetAndCompletes) {
    World w;
    float v = 0;
    int completed = 0;
    // Out-quint at half time is 1 - 0.5^5 = 0.969, so v is near 9.7. The last step must give
    // exactly the target although the 33 frames overshoot the 30 of the duration.
    w.GetTweens().Value(0, 10, 0.5f, [&](float x) { v = x; }).SetEase(Ease::OutQuint).OnComplete([&] { ++completed; });
    RunSeconds(w, 0.25f);
    EXPECT_GT(v, 5) << "out-quint is well past half way at half time";
    RunSeconds(w, 0.3f);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.GetTweens().Count(), 0u);
}

TEST(Tween, KeptAfterCompletionRestartsFromTheBeginningIncludingItsDelay) {
    World w;
    float v = 0;
    int completed = 0;
    TweenHandle t = w.GetTweens()
                        .Value(0, 1, 0.2f, [&](float x) { v = x; })
                        .SetEase(Ease::Linear)
                        .SetDelay(0.3f)
                        .SetAutoKill(false)
                        .OnComplete([&] { ++completed; });
    // Pausing before the first frame keeps the tween from stepping at all: the second that follows
    // would otherwise cover both the delay and the 0.2 s of movement.
    t.Pause();
    RunSeconds(w, 1.0f);
    EXPECT_FLOAT_EQ(v, 0) << "created paused";
    t.Play();
    RunSeconds(w, 0.6f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_TRUE(t.IsActive()) << "kept after completion";

    // Restart writes the start value through the setter without waiting for a frame. Then 0.25 s
    // lies within the 0.3 s delay, 0.4 s is halfway through the movement and 0.6 s is past its
    // end. The tolerance of 0.1 covers one frame, which moves v by about 0.083.
    t.Restart();
    EXPECT_FLOAT_EQ(v, 0) << "back to the start at once";
    RunSeconds(w, 0.25f);
    EXPECT_FLOAT_EQ(v, 0) << "the delay is waited out again";
    RunSeconds(w, 0.15f);
    EXPECT_NEAR(v, 0.5f, 0.1f);
    RunSeconds(w, 0.2f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(completed, 2);
}

TEST(Tween, YoyoLoopsEndAtTheStartAfterAnEvenCount) {
    World w;
    float v = -1;
    // Each leg lasts 0.5 s: at 0.75 s the second is halfway down, and at 1.05 s both are over. A
    // frame moves v by about 0.033, under the tolerance.
    w.GetTweens().Value(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    RunSeconds(w, 0.5f + 0.25f);
    EXPECT_NEAR(v, 0.5f, 0.05f) << "on its way back";
    RunSeconds(w, 0.3f);
    EXPECT_FLOAT_EQ(v, 0);
}

TEST(Tween, UnscaledRunsAtTimeScaleZeroScaledWaits) {
    World w;
    float scaled = 0, unscaled = 0;
    w.GetTweens().Value(0, 1, 0.2f, [&](float x) { scaled = x; });
    w.GetTweens().Value(0, 1, 0.2f, [&](float x) { unscaled = x; }).SetUnscaled();
    w.GetClock().SetTimeScale(0);
    RunSeconds(w, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 1);
    EXPECT_FLOAT_EQ(scaled, 0);
}

TEST(Tween, DiesWithItsTargetAndKillAllOfATarget) {
    World w;
    SceneObject* a = w.CreateObject("a");
    SceneObject* b = w.CreateObject("b");
    TweenHandle move = w.GetTweens().Move(a->GetTransform(), {10, 0}, 1.0f);
    w.GetTweens().Scale(b->GetTransform(), {2, 2}, 1.0f);
    w.GetTweens().Rotate(b->GetTransform(), 90, 1.0f);
    RunSeconds(w, 0.1f);
    w.Destroy(a);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(w.GetTweens().KillAll(b), 2);
    float rot = b->GetTransform().LocalRotation();
    RunSeconds(w, 0.5f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalRotation(), rot);
    EXPECT_EQ(w.GetTweens().Count(), 0u);
}

// Requeued tweens (a pooled object's, at its first spawn) go where tweens made then would go:
// behind the rest, and behind those made during the update it happens in.
TEST(Tween, RequeueMovesATargetsTweensBehindTheOthersAlsoDuringAnUpdate) {
    for (bool duringUpdate : {false, true}) {
        World w;
        SceneObject* pooled = w.CreateObject("pooled");
        SceneObject* child = w.CreateObject("child", pooled);
        SceneObject* other = w.CreateObject("other");
        std::vector<std::string> steps;
        auto logging = [&](const char* name, SceneObject* target) {
            // name is copied, as the parameter is gone when the tween steps. Ten seconds keep each
            // tween alive through both frames.
            return w.GetTweens().Value(0, 1, 10, [&steps, name](float) { steps.push_back(name); }, target);
        };
        logging("pooled", pooled);
        logging("child", child);
        bool done = false;
        w.GetTweens()
            .Value(0, 1, 10, [&](float) {
                steps.push_back("other");
                if (done || !duringUpdate) return;
                // Set first so this happens in one step only; a later one would add another tween.
                // Making the new tween before the requeue is what puts it ahead of pooled and
                // child.
                done = true;
                logging("made", other);
                w.GetTweens().Requeue(*pooled);
            }, other);
        if (!duringUpdate) w.GetTweens().Requeue(*pooled);
        w.Frame(DT);
        steps.clear();
        w.Frame(DT);
        const std::vector<std::string> expected =
            duringUpdate ? std::vector<std::string>{"other", "made", "pooled", "child"}
                         : std::vector<std::string>{"other", "pooled", "child"};
        EXPECT_EQ(steps, expected) << (duringUpdate ? "during an update" : "between updates");
    }
}

// An update looks for dead tweens only when one may have died since it last looked. A paused
// tween never kills itself in its step, so that look is the only way out of the list for it.
TEST(Tween, ARestingTweenLeavesTheListInTheUpdateAfterItDies) {
    // The order counts: names is indexed by it, and the last check uses end <= KILLED to pick the
    // cases where the resting tween itself dies.
    enum End { TARGET_DESTROYED, USE_ENDED, KILLED, BOUND_TO_AN_ENDED_USE, KILLED_WHERE_MADE, REQUEUED };
    const char* names[] = {"target destroyed",
                           "use ended",
                           "killed",
                           "bound to an ended use",
                           "made and killed in one update",
                           "requeued during an update"};
    for (End end :
         {TARGET_DESTROYED, USE_ENDED, KILLED, BOUND_TO_AN_ENDED_USE, KILLED_WHERE_MADE, REQUEUED}) {
        World w;
        Tweens& tweens = w.GetTweens();
        SceneObject* o = w.CreateObject("o");
        auto* host = o->AddComponent<Host>();
        TweenHandle resting = tweens.Scale(o->GetTransform(), {2, 2}, 1).Pause();
        if (end == USE_ENDED) resting.BindTo(UseOf(*host));
        bool act = false;
        // Has no target and runs for ten seconds, so it stays in the list in each case, and it
        // gives the test a place to act from inside an update.
        tweens.Value(0, 1, 10, [&](float) {
            if (!act) return;
            act = false;
            if (end == KILLED_WHERE_MADE) tweens.Value(0, 1, 1, [](float) {}).Kill();
            if (end == REQUEUED) tweens.Requeue(*o);
        });
        w.Frame(DT); // the first look of a new list
        ASSERT_EQ(tweens.Count(), 2u);

        switch (end) {
        case TARGET_DESTROYED:
            w.Destroy(o);
            break;
        case USE_ENDED:
            host->SetEnabled(false);
            break;
        case KILLED:
            resting.Kill();
            break;
        case BOUND_TO_AN_ENDED_USE:
            host->SetEnabled(false);
            // The resting tween is bound to no use here and outlives the disabled host, so only
            // this third one goes.
            tweens.Scale(o->GetTransform(), {3, 3}, 1).Pause().BindTo(UseOf(*host));
            break;
        case KILLED_WHERE_MADE:
        case REQUEUED:
            act = true;
            break;
        }
        w.Frame(DT);
        if (end == KILLED_WHERE_MADE) {
            EXPECT_EQ(tweens.Count(), 3u) << "made during the update, it joins the list after the look";
            w.Frame(DT);
        }
        // The first three take the resting tween out, the others only one that never lived.
        EXPECT_EQ(tweens.Count(), end <= KILLED ? 1u : 2u) << names[end];
    }
}

TEST(Tween, PunchAndShakeReturnToRest) {
    World w;
    SceneObject* o = w.CreateObject("o");
    o->GetTransform().SetLocalPosition({3, 4});
    TweenHandle shake = w.GetTweens().ShakeRotation(o->GetTransform(), 0.15f, 1.5f, 2, 75).SetAutoKill(false);
    w.GetTweens().PunchScale(o->GetTransform(), {0.3f, 0.3f}, 0.3f, 6, 0.5f);
    w.GetTweens().ShakePosition(o->GetTransform(), 0.15f, 0.15f, 2, 75);
    bool moved = false;
    // The result is gathered over several frames because a shake can pass through zero on one of
    // them.
    for (int i = 0; i < 6; ++i) {
        w.Frame(DT);
        moved |= o->GetTransform().LocalRotation() != 0;
    }
    EXPECT_TRUE(moved);
    RunSeconds(w, 0.5f);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 0);
    // The rest position is (3, 4) rather than the origin, so this shows that the shake goes back
    // to where it began.
    EXPECT_EQ(o->GetTransform().LocalPosition(), (Vec2{3, 4}));
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 1, 1e-5);
    shake.Restart();
    w.Frame(DT);
    w.Frame(DT);
    EXPECT_NE(o->GetTransform().LocalRotation(), 0) << "a kept shake plays again";
}
