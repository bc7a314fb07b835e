#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

class Base : public Component {};
class Leaf final : public Base {};
class Other final : public Component {};
class Unused : public Component {};
struct IMark {
    virtual ~IMark() = default;
};
class Marked final : public Component, public IMark {};

} // namespace

// Lookups answer from the exact type recorded at add time; they must find what dynamic_cast
// over the live components in attach order finds: final types, bases, interfaces beside
// Component, a destroyed one skipped, the first of two winning. Each is asked more than once,
// and on objects in other orders, so remembered answers are read back too.
TEST(ComponentLookup, FindsTheFirstLiveOneOfTheType) {
    World world;
    SceneObject* o = world.CreateObject("o");
    auto* other = o->AddComponent<Other>();
    auto* leaf1 = o->AddComponent<Leaf>();
    auto* base = o->AddComponent<Base>();
    auto* marked = o->AddComponent<Marked>();
    auto* leaf2 = o->AddComponent<Leaf>();

    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(o->GetComponent<Leaf>(), leaf1);
        EXPECT_EQ(o->GetComponent<Base>(), leaf1) << "a base finds the first that derives from it";
        EXPECT_EQ(o->GetComponent<Other>(), other);
        EXPECT_EQ(o->GetComponent<Marked>(), marked);
        EXPECT_EQ(o->GetComponent<IMark>(), static_cast<IMark*>(marked));
        EXPECT_EQ(o->GetComponent<const Leaf>(), leaf1);
        EXPECT_EQ(o->GetComponent<Unused>(), nullptr);
        EXPECT_EQ(o->GetComponent<Component>(), other);
    }

    world.Destroy(leaf1);
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(o->GetComponent<Leaf>(), leaf2) << "a destroyed one is skipped";
        EXPECT_EQ(o->GetComponent<Base>(), base);
    }

    // Another object, other order: the answers are per type, never per place.
    SceneObject* p = world.CreateObject("p");
    SceneObject* child = world.CreateObject("child", p);
    auto* pBase = p->AddComponent<Base>();
    auto* pLeaf = p->AddComponent<Leaf>();
    auto* childMarked = child->AddComponent<Marked>();
    auto* childLeaf = child->AddComponent<Leaf>();
    EXPECT_EQ(p->GetComponent<Leaf>(), pLeaf);
    EXPECT_EQ(p->GetComponent<Base>(), pBase);
    EXPECT_EQ(p->GetComponent<IMark>(), nullptr);
    EXPECT_EQ(child->GetComponentInParent<Base>(), childLeaf);
    EXPECT_EQ(child->GetComponentInParent<Unused>(), nullptr);
    EXPECT_EQ(p->GetComponentInChildren<IMark>(), static_cast<IMark*>(childMarked));
    std::vector<Base*> bases;
    p->GetComponentsInChildren(bases);
    EXPECT_EQ(bases, (std::vector<Base*>{pBase, pLeaf, childLeaf}));
}

// Components built by a template take the same type record as those added directly, so their
// lookups take the fast path as well.
TEST(ComponentLookup, TemplateBuiltComponentsRecordTheirType) {
    World world;
    Template t{"Built", [](SceneObject& root) { root.AddComponent<Leaf>(); }};
    SceneObject* built = world.Instantiate(t);
    auto* direct = world.CreateObject("direct")->AddComponent<Leaf>();
    ASSERT_NE(direct->TypeId(), 0u);
    EXPECT_EQ(built->GetComponent<Leaf>()->TypeId(), direct->TypeId());
    EXPECT_NE(world.CreateObject("x")->AddComponent<Other>()->TypeId(), direct->TypeId());
}
