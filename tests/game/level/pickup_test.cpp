/*
 * Checks the pickup schedule first as parsed data and then in a running scene. The plan tests hand
 * JSON text to ParsePickupPlan and look at either the Plan or the Error that comes back, without a
 * world. The fixture test stores a level number, loads the gameplay scene and watches PickupPlacer
 * and the trace together. Its first level start comes from the scene itself; the later ones are
 * raised by hand through OnLevelStart. It takes level, delay and spots from Manager::Pickups(),
 * but it does rely on the order of kinds in that plan.
 */
#include "engine/core/scene_object.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/level/pickup_placer.hpp"
#include "game/level/pickup_plan.hpp"
#include "game/combat/healing_item.hpp"
#include "game/combat/power_up_item.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/trace_capture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Valdrin::Testing {
namespace {

using Manager::PickupPlan;

// Three kinds against two spots, so the two cycles drift apart: the same kind comes back at the
// other spot, and a pair repeats only after six pickups.
constexpr const char* PLAN = R"({"from_level": 2, "every": 3, "delay": 6, "spots": [[-8, 3], [-4, 6]],
  "kinds": [{"kind": "healing"}, {"kind": "power_up", "id": 0}, {"kind": "power_up", "id": 1}]})";

TEST(PickupPlanTest, OneLevelInEveryFromTheFirstTakingKindsAndSpotsInTurn) {
    // The last argument is the number of power-ups that exist. With 2, ids 0 and 1 are accepted;
    // the refusal test below shows id 2 turned away with the range "0 to 1".
    const auto result = Manager::ParsePickupPlan(PLAN, "pickups.json", 2);
    ASSERT_TRUE(result.Plan) << result.Error;
    const PickupPlan& plan = *result.Plan;
    struct Case {
        int Level;
        std::optional<PickupPlan::Kind> Kind;
        int Id;
        Engine::Vec2 Spot;
    };
    // Pickup n falls on level 2 + 3n and takes kind n % 3 and spot n % 2. Level 8 is n = 2: the
    // third kind, power-up 1, at the first spot. Level 11 is n = 3: healing again, now at the
    // second spot.
    const Case cases[] = {{0, std::nullopt, 0, {}},
                          {1, std::nullopt, 0, {}},
                          {2, PickupPlan::Kind::Healing, -1, {-8, 3}},
                          {3, std::nullopt, 0, {}},
                          {5, PickupPlan::Kind::PowerUp, 0, {-4, 6}},
                          {8, PickupPlan::Kind::PowerUp, 1, {-8, 3}},
                          {11, PickupPlan::Kind::Healing, -1, {-4, 6}}};
    for (const Case& c : cases) {
        const auto entry = plan.For(c.Level);
        // Both sides must agree before *c.Kind is read below, because a level without a pickup has
        // no kind to compare.
        ASSERT_EQ(entry.has_value(), c.Kind.has_value()) << c.Level;
        if (!entry) continue;
        EXPECT_EQ(entry->What, *c.Kind) << c.Level;
        // Healing has no id in the plan text and reports -1.
        EXPECT_EQ(entry->Id, c.Id) << c.Level;
        EXPECT_FLOAT_EQ(plan.SpotFor(c.Level).x, c.Spot.x) << c.Level;
        EXPECT_FLOAT_EQ(plan.SpotFor(c.Level).y, c.Spot.y) << c.Level;
    }
}

TEST(PickupPlanTest, ARefusalNamesTheField) {
    // Apart from the first and last texts, each one has a single fault. The last repeats
    // "from_level", and a repeated key is refused as invalid JSON instead of letting one value
    // win.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1])", "pickups.json: must be an object"},
        {R"({"every": 3, "delay": 6, "spots": [[0, 0]], "kinds": [{"kind": "healing"}]})",
         "pickups.json: \"from_level\" must be an integer from 0 to 9999"},
        {R"({"from_level": 2, "every": 0, "delay": 6, "spots": [[0, 0]], "kinds": [{"kind": "healing"}]})",
         "pickups.json: \"every\" must be an integer from 1 to 100"},
        {R"({"from_level": 2, "every": 3, "delay": -1, "spots": [[0, 0]], "kinds": [{"kind": "healing"}]})",
         "pickups.json: \"delay\" must be a number from 0 to 120"},
        {R"({"from_level": 2, "every": 3, "delay": 6, "spots": [], "kinds": [{"kind": "healing"}]})",
         "pickups.json: \"spots\" must be a list of at least one [x, y]"},
        {R"({"from_level": 2, "every": 3, "delay": 6, "spots": [[0, 90]], "kinds": [{"kind": "healing"}]})",
         "pickups.json: \"spots\"[0] must be [x, y] in the arena"},
        {R"({"from_level": 2, "every": 3, "delay": 6, "spots": [[0, 0]], "kinds": [{"kind": "gem"}]})",
         "pickups.json: \"kinds\"[0]: \"kind\" must be \"healing\" or \"power_up\""},
        {R"({"from_level": 2, "every": 3, "delay": 6, "spots": [[0, 0]], "kinds": [{"kind": "power_up", "id": 2}]})",
         "pickups.json: \"kinds\"[0]: \"id\" must name a power-up (0 to 1)"},
        {R"({"from_level": 2, "from_level": 3})", "pickups.json: not valid JSON"},
    };
    for (auto [text, says] : cases) {
        const auto result = Manager::ParsePickupPlan(text, "pickups.json", 2);
        EXPECT_FALSE(result.Plan) << text;
        // rfind with position 0 can match only at the start, so this is a prefix test: the error
        // may go on with details after the expected words.
        EXPECT_EQ(result.Error.rfind(says, 0), 0u) << result.Error;
    }
    EXPECT_TRUE(Manager::LoadPickupPlan(std::string(VALDRIN_DATA_DIR) + "/pickups.json", 2).Plan) << "the shipped plan";
}

// The real fight: a level the plan names gets its pickup after the delay, traced; the next
// level takes back one that was never struck.
class PickupPlacerTest : public WorldTest {
protected:
    // The level is saved before the scene loads, so that the fight begins at that level, and one
    // frame runs before the placer is looked up.
    void Start(int level) {
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, level);
        Content::RegisterScenes(*_world, &ShippedConfig());
        _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
        Frames(1);
        placer = _world->FindComponent<Manager::PickupPlacer>();
        ASSERT_NE(placer, nullptr);
    }
    Manager::PickupPlacer* placer = nullptr;
};

TEST_F(PickupPlacerTest, APlannedLevelPlacesItsPickupAfterTheDelayAndTheNextTakesItBack) {
    TraceCapture trace;
    const PickupPlan& plan = Manager::Pickups();
    int level = plan.FromLevel;
    ASSERT_EQ(plan.For(level)->What, PickupPlan::Kind::Healing) << "the shipped plan starts with healing";
    Start(level);
    // Stops at the frame where the start is traced, since the delay is counted from there. The
    // limit of 600 frames keeps a scene that fails to start from hanging the test.
    for (int i = 0; i < 60 * 10 && trace.Events("level_start").empty(); ++i) Frames(1);
    ASSERT_EQ(trace.Events("level_start").size(), 1u);
    // The two waits add up to the delay plus 0.2 seconds, so the pickup has to appear within 0.2
    // seconds either side of the planned moment.
    Seconds(plan.Delay - 0.2f);
    EXPECT_EQ(placer->Placed(), nullptr) << "not before the delay";
    Seconds(0.4f);
    Engine::Ref<Engine::SceneObject> placed = placer->Placed();
    ASSERT_TRUE(placed);
    EXPECT_NE(placed->GetComponent<Item::HealingItem>(), nullptr);
    const Engine::Vec2 at = placed->GetTransform().Position();
    EXPECT_NEAR(at.x, plan.SpotFor(level).x, 1e-3f);
    EXPECT_NEAR(at.y, plan.SpotFor(level).y, 1e-3f);
    const auto places = trace.Events("place");
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0]["kind"], "healing");
    EXPECT_EQ(places[0]["id"], -1);

    // A level without one: the unstruck pickup goes back as it starts.
    Manager::EnemyManager::OnLevelStart.Invoke(level + 1);
    // Taken back may mean that the object is gone or only inactive; both pass. The handle is kept
    // from before because Placed() no longer returns this pickup.
    EXPECT_FALSE(placed && placed->ActiveInHierarchy());
    // Waiting past a full delay shows that nothing is placed late. This needs a shipped "every"
    // above 1, or level + 1 would be a planned level itself.
    Seconds(plan.Delay + 1);
    EXPECT_EQ(trace.Events("place").size(), 1u);
    EXPECT_EQ(placer->Placed(), nullptr);

    // The next planned level places a power-up orb.
    Manager::EnemyManager::OnLevelStart.Invoke(level + plan.Every);
    // One interval after the first planned level comes the second kind in the list, which the
    // shipped plan must keep as a power-up.
    Seconds(plan.Delay + 0.2f);
    ASSERT_NE(placer->Placed(), nullptr);
    EXPECT_NE(placer->Placed()->GetComponent<Item::PowerUpItem>(), nullptr);
    EXPECT_EQ(trace.Events("place").back()["kind"], "power_up");
}

} // namespace
} // namespace Valdrin::Testing
