/*
 * Exercises three policies for what happens when a second copy of a singleton appears: the first
 * stays, the newest wins, or the newer one removes the older. Each test builds its own world and
 * adds copies by hand or through scenes, then asks Instance() which one answers. Where a copy has
 * to leave, the tests tell the survivor by its address or by its Setting.
 */
#include "engine/core/world.hpp"
#include "game/foundation/singleton.hpp"

#include <gtest/gtest.h>

using namespace Valdrin::Utilities;

namespace {
const float DT = 1.0f / 60;

class Manager : public PersistentSingleton<Manager> {
public:
    int Setting = 0;
    bool Created = false;

protected:
    // The base runs first because it settles which copy is the instance, and IsInstance() is asked
    // right after. A surplus copy therefore keeps Created false.
    void OnCreate() override {
        PersistentSingleton::OnCreate();
        if (IsInstance()) Created = true;
    }
};

// Reaches the manager while its scene is being built, before the manager's own creation.
class EarlyReader : public Engine::Component {
public:
    // -1 means the creation hook did not run, which differs from the 0 of an empty manager made on
    // demand.
    int Seen = -1;

protected:
    void OnCreate() override { Seen = Manager::Instance().Setting; }
};

class Newest : public Singleton<Newest> {};
class Humble : public PersistentHumbleSingleton<Humble> {};
} // namespace

TEST(PersistentSingleton, FirstCopyStaysLaterCopiesRemoveThemselves) {
    Engine::World world;
    // Each scene brings its own manager with its own number, so 1 or 2 tells whose copy survived.
    auto place = [](Engine::World& w, int setting) {
        w.CreateObject("manager")->AddComponent<Manager>()->Setting = setting;
        w.CreateObject("scenery");
    };
    world.RegisterScene("A", [&](Engine::World& w) { place(w, 1); });
    world.RegisterScene("B", [&](Engine::World& w) { place(w, 2); });
    world.LoadScene("A");
    Manager* first = &Manager::Instance();
    EXPECT_EQ(first->Setting, 1);
    world.LoadScene("B");
    // The frame gives the surplus manager from scene B time to go before the objects are counted.
    world.Frame(DT);
    EXPECT_EQ(&Manager::Instance(), first) << "the first copy keeps its state across loads";
    int copies = 0;
    for (auto& o : world.Objects()) copies += o->GetComponent<Manager>() != nullptr;
    EXPECT_EQ(copies, 1);
}

TEST(PersistentSingleton, LazyInstanceThenSceneCopyRemovesItself) {
    Engine::World world;
    // Nothing has been placed yet, so asking for the instance makes one, with the default Setting
    // of 0.
    Manager& lazy = Manager::Instance();
    EXPECT_TRUE(lazy.Created);
    EXPECT_EQ(lazy.Setting, 0);
    world.CreateObject("placed")->AddComponent<Manager>()->Setting = 5;
    world.Frame(DT);
    EXPECT_EQ(&Manager::Instance(), &lazy);
    // The object left is the one made on demand; the placed one with Setting 5 is gone, object and
    // all.
    EXPECT_EQ(world.Objects().size(), 1u);
}

TEST(PersistentSingleton, ReachedDuringTheBuildIsThePlacedCopy) {
    Engine::World world;
    world.RegisterScene("S", [](Engine::World& w) {
        // The reader is added before the manager on purpose. Seeing 9 means its creation hook ran
        // after the scene function had placed the manager and assigned Setting.
        auto* reader = w.CreateObject("reader")->AddComponent<EarlyReader>();
        (void)reader;
        w.CreateObject("manager")->AddComponent<Manager>()->Setting = 9;
    });
    world.LoadScene("S");
    auto* reader = world.FindComponent<EarlyReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Seen, 9) << "an empty manager must not shadow the placed one";
    EXPECT_EQ(Manager::Instance().Setting, 9);
    // Being reached early must not cost the placed copy its own creation step.
    EXPECT_TRUE(Manager::Instance().Created);
}

TEST(Singleton, NewestCopyWinsAndOlderStaysAlive) {
    Engine::World world;
    auto* a = world.CreateObject("a")->AddComponent<Newest>();
    auto* b = world.CreateObject("b")->AddComponent<Newest>();
    EXPECT_EQ(&Newest::Instance(), b);
    EXPECT_FALSE(a->IsDestroyed());
}

TEST(PersistentHumbleSingleton, NewerCopyRemovesOlderOnes) {
    Engine::World world;
    auto* a = world.CreateObject("a")->AddComponent<Humble>();
    // The reference turns false once its target is destroyed, which the raw pointer could not
    // show.
    Engine::Ref<Humble> older(a);
    for (int i = 0; i < 3; ++i) world.Frame(DT);
    auto* b = world.CreateObject("b")->AddComponent<Humble>();
    // No frame runs after the second copy is added, so the older one must count as destroyed at
    // once.
    EXPECT_FALSE(older);
    EXPECT_EQ(&Humble::Instance(), b) << "the emptied instance is taken by the newer copy";
    EXPECT_TRUE(b->Object().IsPersistent());
}
