/*
 * Measures the cost of one world frame with animated fighters in it, and how many heap allocations
 * that frame makes. Every fighter shares one controller with an idle and an attack clip; a frame
 * function sets the attack trigger at a steady pace and steps the world. The allocation count
 * comes from the replaced global operators, so it covers the whole process.
 */
#include "engine/core/world.hpp"
#include "engine/render/animation.hpp"

#include "bench/alloc_counter.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Engine;

const char* const PARTS[] = {"Body", "Head", "UpperArmL", "LowerArmL", "HandL", "UpperArmR",
                             "LowerArmR", "HandR", "ThighL", "ShinL", "ThighR", "ShinR"};

std::shared_ptr<AnimationClip> MakeClip(float duration, bool loop, float swing) {
    auto clip = std::make_shared<AnimationClip>();
    clip->Duration = duration;
    clip->Loop = loop;
    for (const char* part : PARTS)
        clip->Tracks.push_back({.Part = part,
                                .Rotation = {{0, 0}, {duration / 2, swing, Ease::InOutSine}, {duration, 0}},
                                .Position = {{0, {0, 0}}, {duration, {0.1f, 0}}}});
    clip->Events = {{duration * 0.3f, "release"}, {duration * 0.8f, "rearm"}};
    return clip;
}

// A fighter rig of twelve parts under one root, with an idle loop and an attack that the
// benchmark keeps retriggering, so fades, exits and events all run.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->States = {{.Name = "idle", .Clip = MakeClip(1.2f, true, 8)}, {.Name = "attack", .Clip = MakeClip(0.4f, false, 70)}};
    c->Transitions = {{.Trigger = "attack", .To = "attack", .Fade = 0.05f}, {.From = "attack", .To = "idle", .Fade = 0.1f}};
    return c;
}

void BM_AnimatedFighters(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    World world;
    auto controller = MakeController();
    std::vector<Animator*> animators;
    int events = 0;
    for (int f = 0; f < fighters; ++f) {
        SceneObject* root = world.CreateObject("Fighter");
        SceneObject* parent = root;
        // Each new part is the parent of the next, so the parts form one chain below the root.
        for (const char* part : PARTS) parent = world.CreateObject(part, parent);
        Animator* a = root->AddComponent<Animator>(controller);
        a->OnEvent([&events](std::string_view) { ++events; });
        animators.push_back(a);
    }
    auto frame = [&](int i) {
        // Thirty frames are 0.5 s, longer than the 0.4 s attack clip, which leaves time for the
        // return to idle.
        if (i % 30 == 0)
            for (Animator* a : animators) a->SetTrigger("attack");
        world.Frame(1.0f / 60);
    };
    // The count is read after these frames so that first-time growth stays out of it. 240 is a
    // multiple of 30, so restarting i at 0 keeps the trigger rhythm.
    for (int i = 0; i < 240; ++i) frame(i); // warm-up
    const long before = static_cast<long>(BenchAlloc::Count.load());
    int i = 0;
    for (auto _ : state) frame(i++);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(static_cast<long>(BenchAlloc::Count.load()) - before) / static_cast<double>(state.iterations()));
    state.counters["events"] = events;
    // An item is one fighter for one frame: 1000 iterations with 20 fighters count as 20000.
    state.SetItemsProcessed(state.iterations() * fighters);
}
BENCHMARK(BM_AnimatedFighters)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
