#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}

protected:
    void OnCreate() override { g_log.push_back(_name + ".create"); }
    void OnEnabled() override { g_log.push_back(_name + ".enabled"); }
    void OnFirstFrame() override { g_log.push_back(_name + ".first"); }
    void OnFrame() override { g_log.push_back(_name + ".frame"); }
    void OnLateFrame() override { g_log.push_back(_name + ".late"); }
    void OnDisabled() override { g_log.push_back(_name + ".disabled"); }
    void OnDestroyed() override { g_log.push_back(_name + ".destroyed"); }
    void OnAppPause(bool p) override { g_log.push_back(_name + (p ? ".pause" : ".resume")); }
    void OnAppQuit() override { g_log.push_back(_name + ".quit"); }

private:
    std::string _name;
};

const float DT = 1.0f / 60;

} // namespace

// The order every component relies on. If this test changes, the contract in component.hpp
// changes with it.
TEST(Lifecycle, OrderOfCallbacks) {
    g_log.clear();
    World world;
    Template t{"Pair", [](SceneObject& root) {
                   root.AddComponent<Recorder>("a");
                   root.AddComponent<Recorder>("b");
               }};
    SceneObject* o = world.Instantiate(t);
    // In a build, every component is created before any is enabled.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "b.create", "a.enabled", "b.enabled"}));

    g_log.clear();
    world.Frame(DT);
    world.Frame(DT);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.first", "a.frame", "b.first", "b.frame", "a.late", "b.late",
                                                "a.frame", "b.frame", "a.late", "b.late"}));

    g_log.clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    o->SetActive(false);
    world.Frame(DT);
    o->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.pause", "b.pause", "a.resume", "b.resume", "a.disabled",
                                                "b.disabled", "a.enabled", "b.enabled"}));

    g_log.clear();
    world.Quit();
    world.Destroy(o);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.quit", "b.quit"})) << "destruction is deferred";
    world.Frame(DT);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.quit", "b.quit", "a.disabled", "a.destroyed", "b.disabled",
                                                "b.destroyed"}));
}

TEST(Lifecycle, AddedOutsideABuildIsCreatedAndEnabledAtOnce) {
    g_log.clear();
    World world;
    SceneObject* o = world.CreateObject("o");
    o->AddComponent<Recorder>("x");
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.create", "x.enabled"}));
    SceneObject* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    g_log.clear();
    hidden->AddComponent<Recorder>("y");
    world.Frame(DT);
    EXPECT_EQ(g_log, (std::vector<std::string>{"y.create", "x.first", "x.frame", "x.late"}))
        << "an inactive object's components are created but neither enabled nor updated";
}

TEST(Lifecycle, DisabledComponentGetsNoFramesAndFirstFrameWaitsForIt) {
    g_log.clear();
    World world;
    SceneObject* o = world.CreateObject("o");
    auto* r = o->AddComponent<Recorder>("x");
    r->SetEnabled(false);
    world.Frame(DT);
    g_log.clear();
    r->SetEnabled(true);
    world.Frame(DT);
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.enabled", "x.first", "x.frame", "x.late"}));
}

// However components come and go live (a pooled object switched off and on, a component
// re-enabled), frames reach them in the order their objects were made, then the order each
// object's components were added.
TEST(Lifecycle, FrameOrderIsObjectThenAttachOrderWhateverOrderTheyWentLive) {
    g_log.clear();
    World world;
    SceneObject* first = world.CreateObject("first");
    auto* a = first->AddComponent<Recorder>("a");
    first->AddComponent<Recorder>("b");
    SceneObject* second = world.CreateObject("second");
    second->AddComponent<Recorder>("c");
    world.Frame(DT);
    first->SetActive(false);
    a->SetEnabled(false);
    first->SetActive(true);
    a->SetEnabled(true);
    second->AddComponent<Recorder>("d");
    first->AddComponent<Recorder>("e");
    world.Frame(DT);
    g_log.clear();
    world.Frame(DT);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.frame", "b.frame", "e.frame", "c.frame", "d.frame", "a.late",
                                                "b.late", "e.late", "c.late", "d.late"}));
}

// Overrides the frame update only: the fixed step and the late frame it learns it has not.
class FrameCounter : public Component {
public:
    int Frames = 0;

protected:
    void OnFrame() override { ++Frames; }
};

// Going off takes a component out of only the hook lists it sits in; switched off and on again
// and again, before and after it learned which hooks it lacks, it keeps one frame update per
// frame (a stale entry would come back as a second one).
TEST(Lifecycle, SwitchedOffAndOnItKeepsOneFramePerFrame) {
    World world;
    SceneObject* o = world.CreateObject("o");
    auto* counter = o->AddComponent<FrameCounter>();
    counter->SetEnabled(false);
    counter->SetEnabled(true);
    world.Frame(DT);
    world.Frame(DT);
    EXPECT_EQ(counter->Frames, 2);
    counter->SetEnabled(false);
    world.Frame(DT);
    counter->SetEnabled(true);
    o->SetActive(false);
    o->SetActive(true);
    world.Frame(DT);
    EXPECT_EQ(counter->Frames, 3);
    for (int i = 0; i < 3; ++i) {
        o->SetActive(false);
        o->SetActive(true);
        world.Frame(DT);
    }
    EXPECT_EQ(counter->Frames, 6);
}

// A frame callback that pauses the application starts a second pass over the live components in
// the middle of the frame's own; with more components live by then, the inner pass's list must
// not be the outer pass's (under the address sanitizer this read freed memory).
class Pauser : public Component {
protected:
    void OnFrame() override {
        if (_done) return;
        _done = true;
        for (int i = 0; i < 64; ++i) Object().AddComponent<Recorder>("n");
        GetWorld().SetApplicationPaused(true);
    }

private:
    bool _done = false;
};

TEST(Lifecycle, PausingFromAFrameCallbackLeavesTheFramePassWhole) {
    g_log.clear();
    World world;
    world.CreateObject("first")->AddComponent<Pauser>();
    world.CreateObject("second")->AddComponent<Recorder>("b");
    world.Frame(DT);
    // "b" still gets its frame after the nested pause pass, exactly once.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.frame"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.pause"), 1);
}

TEST(Handles, EmptyFromTheMomentOfDestroy) {
    World world;
    SceneObject* parent = world.CreateObject("parent");
    SceneObject* child = world.CreateObject("child", parent);
    auto* comp = child->AddComponent<Recorder>("c");
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(comp);
    Ref<Component> baseRef = compRef;
    ASSERT_TRUE(childRef && compRef && baseRef);

    world.Destroy(parent);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    EXPECT_EQ(world.FindComponent<Recorder>(), nullptr) << "a destroyed object reads as absent everywhere";
    world.Frame(DT);
    EXPECT_TRUE(world.Objects().empty());
    EXPECT_FALSE(childRef);
}

TEST(Handles, DestroyingOneComponentKeepsItsObject) {
    World world;
    SceneObject* o = world.CreateObject("o");
    auto* a = o->AddComponent<Recorder>("a");
    o->AddComponent<Recorder>("b");
    Ref<Recorder> ra(a);
    world.Destroy(a);
    EXPECT_FALSE(ra);
    world.Frame(DT);
    EXPECT_EQ(o->Components().size(), 1u);
}

TEST(Transforms, ReparentingKeepsTheWorldPose) {
    World world;
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    a->GetTransform().SetPositionAndRotation({10, 5}, 90);
    a->GetTransform().SetLocalScale({2, 2});
    b->GetTransform().SetPositionAndRotation({11, 5}, 0);

    b->GetTransform().SetParent(&a->GetTransform());
    EXPECT_NEAR(b->GetTransform().Position().x, 11, 1e-4);
    EXPECT_NEAR(b->GetTransform().Position().y, 5, 1e-4);
    EXPECT_NEAR(b->GetTransform().Rotation(), 0, 1e-4);
    EXPECT_NEAR(b->GetTransform().LocalPosition().y, -0.5f, 1e-4) << "local offset is in the parent's frame";

    a->GetTransform().SetRotation(180);
    EXPECT_NEAR(b->GetTransform().Position().x, 10, 1e-4);
    EXPECT_NEAR(b->GetTransform().Position().y, 6, 1e-4);

    b->GetTransform().SetParent(nullptr);
    EXPECT_NEAR(b->GetTransform().Position().x, 10, 1e-4);
    EXPECT_NEAR(b->GetTransform().Rotation(), 90, 1e-4);
    EXPECT_NEAR(b->GetTransform().LocalScale().x, 1, 1e-4);
}

TEST(Transforms, ReadBackIsWhatTheTransformReportsAfterTheSet) {
    // Under a turned, scaled parent the kept local pose rounds the world one; the read-back
    // must be the transform's own report, bit for bit, and the set the same as the plain one.
    World world;
    SceneObject* parent = world.CreateObject("parent");
    parent->GetTransform().SetPositionAndRotation({3.3f, -1.7f}, 31.7f);
    parent->GetTransform().SetLocalScale({1.3f, 0.7f});
    Transform& plain = world.CreateObject("plain", parent)->GetTransform();
    Transform& read = world.CreateObject("read", parent)->GetTransform();
    bool rounded = false;
    for (float x : {0.1f, 7.77f, -12.345f}) {
        const Vec2 at{x, x * 0.37f};
        const float degrees = x * 13;
        plain.SetPositionAndRotation(at, degrees);
        Vec2 p = at;
        float r = degrees;
        read.SetPositionAndRotationReadBack(p, r);
        EXPECT_TRUE(read.LocalPosition() == plain.LocalPosition() &&
                    read.LocalRotation() == plain.LocalRotation());
        EXPECT_TRUE(p == read.Position() && r == read.Rotation());
        rounded = rounded || !(p == at);
    }
    EXPECT_TRUE(rounded) << "no case shows the difference";
}

TEST(Scenes, LoadReplacesAllButPersistentObjects) {
    World world;
    int builds = 0;
    world.RegisterScene("First", [&](World& w) {
        ++builds;
        w.CreateObject("scenery");
        w.MarkPersistent(*w.CreateObject("manager"));
    });
    world.RegisterScene("Second", [&](World& w) { w.CreateObject("other"); });
    std::vector<std::string> loaded;
    world.OnSceneLoaded.Subscribe(&loaded, [&](const std::string& n) { loaded.push_back(n); });

    ASSERT_TRUE(world.LoadScene("First"));
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    Ref<SceneObject> manager(world.Objects()[1].get());
    world.Frame(DT);

    auto op = world.LoadSceneAsync("Second");
    world.Frame(DT);
    EXPECT_FALSE(op->IsDone);
    world.Frame(DT);
    EXPECT_TRUE(op->IsDone);
    EXPECT_EQ(world.ActiveSceneName(), "Second");
    ASSERT_TRUE(manager);
    std::vector<std::string> names;
    for (auto& o : world.Objects()) names.push_back(o->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"manager", "other"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(builds, 1);
}

TEST(Handles, InterceptorRescuesDescendantsFromDestruction) {
    World world;
    SceneObject* body = world.CreateObject("body");
    SceneObject* limb = world.CreateObject("limb", body);
    SceneObject* spear = world.CreateObject("spear", limb);
    spear->SetTag("Pooled");
    SceneObject* shelf = world.CreateObject("shelf");
    world.SetDestroyInterceptor([&](SceneObject& o) {
        if (!o.CompareTag("Pooled")) return false;
        o.GetTransform().SetParent(&shelf->GetTransform());
        o.SetActive(false);
        return true;
    });
    Ref<SceneObject> spearRef(spear), limbRef(limb);
    world.Destroy(body);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(limbRef);
    ASSERT_TRUE(spearRef) << "the pooled member went back instead of dying with its host";
    EXPECT_EQ(spear->GetTransform().Parent(), &shelf->GetTransform());
}
