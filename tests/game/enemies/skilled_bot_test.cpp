/*
 * Tests the skilled bot from its aiming maths up to whole fights. The force solver is checked
 * alone against the previewed path; after that, a seeded headless game is built for one level and
 * is either stepped by hand, to ask the bot for its target, or played until a win, a loss or the
 * time limit. Fixed frames and a seed make two runs comparable number for number. Each run
 * redirects shared state such as the random source, the screen size and the save store, so one run
 * must be gone before the next is built.
 */
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/storage/save_store.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/combat/trajectory.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/scenes.hpp"
#include "game/enemies/player_skilled_controller.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "tests/support/config_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Valdrin::Testing {
namespace {

using Control::PlayerSkilledController;
using Control::SkilledBotSettings;

// Every step of the game uses this length. Seconds() below counts 60 frames to the second and has
// to change with it.
constexpr float FRAME = 1.0f / 60;

TEST(TrajectorySolveTest, TheSolvedForceDrawsALineThroughTheTarget) {
    struct Case {
        Engine::Vec2 Start;
        float Degrees;
        Engine::Vec2 Target;
    };
    // Each target lies to the right of the start and below the launch line, which is where a
    // solution exists.
    const Case cases[] = {
        {{-23, -7}, 30, {14, -6}},
        {{-23, -7}, 55, {26, 6}},
        {{-23, -7}, 12, {-12, -7.5f}},
        {{0, 0}, 45, {30, -10}},
    };
    for (const Case& c : cases) {
        const Engine::Vec2 d = Engine::RotateDegrees({1, 0}, c.Degrees);
        const auto s = Control::SolveTrajectoryForce(c.Start, d, c.Target, -9.81f);
        // A force of zero is the solver's answer for "cannot be reached".
        ASSERT_GT(s.Force, 0) << c.Degrees;
        // The preview's points straddle the target: between two of them the path passes through it.
        std::vector<Engine::Vec3> points;
        Control::ComputeTrajectory(c.Start, d, s.Force, s.Force / 100, -9.81f, points);
        ASSERT_GE(points.size(), 2u);
        bool through = false;
        for (size_t i = 0; i + 1 < points.size() && !through; ++i) {
            const Engine::Vec2 a{points[i].x, points[i].y}, b{points[i + 1].x, points[i + 1].y};
            // Finds the two preview points on either side of the target and takes the height of
            // the straight line between them at the target's x. From (10, 2) to (12, 1), a target
            // at x 11 gives 1.5. The tolerance leaves room for that line running slightly below
            // the curved path.
            if (a.x <= c.Target.x && c.Target.x <= b.x) {
                const float y = a.y + (b.y - a.y) * (c.Target.x - a.x) / (b.x - a.x);
                through = std::fabs(y - c.Target.y) < 0.3f;
            }
        }
        EXPECT_TRUE(through) << c.Degrees << " degrees, force " << s.Force;
        // Point k is reached k preview steps into the flight.
        const float k = s.FlightTime / Control::TRAJECTORY_POINT_TIME;
        // Checks the flight time through x alone, which grows by the same amount each step because
        // gravity only bends y.
        EXPECT_NEAR(c.Start.x + k * s.Force * Control::TRAJECTORY_STEP_PER_FORCE * d.x, c.Target.x, 1e-2f);
    }
    // Nothing reaches a target on or above the launch line, or behind the thrower.
    EXPECT_EQ(Control::SolveTrajectoryForce({0, 0}, {1, 1}, {10, 10}, -9.81f).Force, 0);
    EXPECT_EQ(Control::SolveTrajectoryForce({0, 0}, {1, 1}, {10, 12}, -9.81f).Force, 0);
    EXPECT_EQ(Control::SolveTrajectoryForce({0, 0}, {1, 1}, {-10, -2}, -9.81f).Force, 0);
}

// What one level played by the skilled bot came to.
struct LevelResult {
    std::string Outcome; // win, lose or timeout
    long long Frames = 0;
    // Stays 0 if the player object is gone when the level ends.
    int Throws = 0;
    // Enemies that were not in the camera's view a few seconds after they came.
    std::vector<std::string> OutOfView;
};

// The fight scene with the skilled bot as the player, headless, as `valdrin sim` plays it.
class SkilledBotLevel {
public:
    // Seconds an enemy may take to come into view (a swordman walks in from past the edge).
    static constexpr double ENTER_VIEW_TIME = 3;
    // In game seconds. At 60 frames a second this is 54,000 frames, after which the level counts
    // as a timeout.
    static constexpr double LEVEL_TIME_LIMIT = 900;

    // The order matters: the seed, the screen size and the saved level are set before the scene
    // loads, so that whatever loading draws or reads already comes from this run. The save store
    // lives in memory and leaves no file behind.
    SkilledBotLevel(int level, uint64_t seed, SkilledBotSettings skill) {
        EnsureShippedConfigLoaded();
        Engine::Random::Shared().Seed(seed);
        Engine::Screen::Width = 1280;
        Engine::Screen::Height = 720;
        _store = Engine::SaveStore::OpenInMemory();
        Utilities::GameSaver::Use(_store.get());
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, level);
        _world = std::make_unique<Engine::World>();
        _physics = std::make_unique<Engine::PhysicsWorld>();
        _world->SetFixedStepper(_physics.get());
        Content::SceneOptions options;
        options.SkilledBot = skill;
        Content::RegisterScenes(*_world, &ShippedConfig(), options);
        _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
    }
    // The world goes first because it holds a plain pointer to the physics. The saver is let go of
    // last, while the store still exists, so anything saved during teardown has somewhere to go.
    ~SkilledBotLevel() {
        _world.reset();
        _physics.reset();
        Utilities::GameSaver::Use(nullptr);
    }

    // Steps the level until an event handler fills in the outcome or time runs out, and meanwhile
    // notes each enemy's first appearance and whether it came into view. The outcome is looked at
    // between frames, so if both events fire in one frame the later one stands.
    LevelResult Play() {
        LevelResult r;
        UI::GameplayUI::OnBossDie.Subscribe(this, [&] { r.Outcome = "win"; });
        Role::PlayerRole::OnPlayerDie.Subscribe(this, [&] { r.Outcome = "lose"; });
        struct Seen {
            // Becomes empty when the enemy is gone, which is why the view check below tests it
            // before use.
            Engine::Ref<Role::EnemyRole> Enemy;
            double Born = 0;
            bool InView = false;
        };
        std::vector<Seen> seen;
        std::vector<Engine::SceneObject*> tagged;
        auto* bot = Role::Player::GameObj()->GetComponent<PlayerSkilledController>();
        while (r.Outcome.empty() && _world->GetClock().GameTime() < LEVEL_TIME_LIMIT) {
            _world->Frame(FRAME);
            ++r.Frames;
            const double now = _world->GetClock().GameTime();
            tagged.clear();
            _world->FindAllWithTag(Utilities::GameConst::ENEMY_TAG, tagged);
            for (auto* o : tagged) {
                auto* e = o->GetComponent<Role::EnemyRole>();
                if (!e) continue;
                bool known = false;
                // Tagged objects are gathered anew each frame; this search keeps an enemy from
                // being entered twice and having its arrival time reset.
                for (const Seen& s : seen)
                    known = known || s.Enemy.Get() == e;
                if (!known) seen.push_back({e, now, false});
            }
            for (Seen& s : seen) {
                if (s.InView || !s.Enemy) continue;
                s.InView = InView(s.Enemy->GetTransform().Position());
                // An enemy first noticed at second 10 and still outside after second 13 is
                // reported. One that dies before then is not.
                if (!s.InView && now - s.Born > ENTER_VIEW_TIME) {
                    r.OutOfView.push_back(s.Enemy->Object().Name());
                    s.InView = true; // told once
                }
            }
        }
        if (r.Outcome.empty()) r.Outcome = "timeout";
        // The bot pointer was fetched before the fight, so it is used only if there is still a
        // player object.
        if (bot && Role::Player::GameObj()) r.Throws = bot->Throws();
        // Both handlers write to the local result and must be removed before it goes out of scope.
        UI::GameplayUI::OnBossDie.Unsubscribe(this);
        Role::PlayerRole::OnPlayerDie.Unsubscribe(this);
        return r;
    }

    Engine::World& World() { return *_world; }
    void Seconds(float s) {
        // Adding a half rounds to the nearest frame: 0.05 seconds is 3 frames.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            _world->Frame(FRAME);
    }
    PlayerSkilledController* Bot() {
        Engine::SceneObject* o = Role::Player::GameObj();
        return o ? o->GetComponent<PlayerSkilledController>() : nullptr;
    }
    // Created inactive, moved and only then switched on, so its start-up already sees the final
    // position.
    Role::EnemyRole* Bring(const Engine::Template& t, Engine::Vec2 at) {
        Engine::SceneObject* o = _world->Instantiate(t, {}, 0, nullptr, false);
        o->GetTransform().SetPosition(at);
        o->SetActive(true);
        return o->GetComponent<Role::EnemyRole>();
    }

private:
    // Tests the object's position, not its outline, against half the view on each axis. With a
    // view 50 wide centred on 0, x must lie strictly between -25 and 25.
    static bool InView(Engine::Vec2 p) {
        Engine::Camera* cam = Engine::Camera::Main();
        const Engine::Vec2 c = cam->GetTransform().Position();
        return std::fabs(p.x - c.x) < cam->VisibleWidth() / 2 &&
               std::fabs(p.y - c.y) < cam->VisibleHeight() / 2;
    }

    std::unique_ptr<Engine::SaveStore> _store;
    std::unique_ptr<Engine::World> _world;
    std::unique_ptr<Engine::PhysicsWorld> _physics;
};

TEST(SkilledBotTest, GoesForTheNearestSwordmanInViewFirstAndCanBeHurt) {
    SkilledBotLevel run(0, 1, SkilledBotSettings{});
    run.Seconds(1);
    PlayerSkilledController* bot = run.Bot();
    ASSERT_NE(bot, nullptr);
    Role::EnemyRole* archer = bot->PickTarget();
    ASSERT_NE(archer, nullptr) << "the level's first archer";
    EXPECT_EQ(archer->type, Utilities::CommonEnemyType::Archer);
    // The swordmen are placed at the player's own height, so they differ only in distance.
    const float y = Role::Player::Trans()->Position().y;
    Role::EnemyRole* far = run.Bring(Content::SwordmanTemplate(), {40, y});
    // Three frames are enough for the newcomer to be live but too few for it to walk into view.
    run.Seconds(0.05f);
    EXPECT_EQ(bot->PickTarget(), archer) << "a swordman past the edge is not seen yet";
    Role::EnemyRole* near = run.Bring(Content::SwordmanTemplate(), {20, y});
    run.Seconds(1);
    EXPECT_EQ(bot->PickTarget(), near) << "both walk in; the nearer one is the danger";
    ASSERT_NE(far, nullptr);

    Role::PlayerRole* player = Role::Player::Role();
    ASSERT_FALSE(player->IsInvulnerable);
    // Read right before the blow with no frame in between, so nothing else can change the health.
    const int hp = player->Hp;
    player->TakeDamage(nullptr, 10, 1);
    EXPECT_EQ(player->Hp, hp - 10);
}

TEST(SkilledBotTest, TheSameSeedPlaysTheSameFight) {
    const SkilledBotSettings casual;
    LevelResult a = SkilledBotLevel(4, 7, casual).Play();
    LevelResult b = SkilledBotLevel(4, 7, casual).Play();
    LevelResult c = SkilledBotLevel(4, 8, casual).Play();
    EXPECT_EQ(a.Outcome, b.Outcome);
    EXPECT_EQ(a.Frames, b.Frames);
    EXPECT_EQ(a.Throws, b.Throws);
    // Two fights without a single throw would also match, so the comparison needs proof that the
    // bot did something.
    EXPECT_GT(a.Throws, 0);
    EXPECT_NE(a.Frames, c.Frames) << "another seed, another fight";
}

constexpr uint64_t SEEDS[] = {1, 2, 3};

// Joins the entries with single spaces for failure messages: "0win" and "1lose" become "0win
// 1lose". An empty list gives an empty string.
std::string Line(const std::vector<std::string>& outcomes) {
    std::ostringstream out;
    for (size_t i = 0; i < outcomes.size(); ++i)
        out << (i ? " " : "") << outcomes[i];
    return out.str();
}

// A player with a perfect eye and hand and no pause wins the first ten levels with the spear it
// starts with, whichever boss each one brings.
constexpr int WON_LEVELS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

class PerfectPlayerTest : public ::testing::TestWithParam<uint64_t> {};

// Plays all the levels before judging any, so a failure message shows how the whole series went.
TEST_P(PerfectPlayerTest, WinsTheEarlyLevels) {
    std::vector<std::string> outcomes;
    for (int level : WON_LEVELS) {
        SkilledBotLevel run(level, GetParam(), {.AimNoise = 0, .PowerNoise = 0, .Think = 0});
        outcomes.push_back(std::to_string(level) + run.Play().Outcome);
    }
    // The last letter is enough to tell the results apart: "3win" ends in n, "3lose" in e and
    // "3timeout" in t.
    for (const std::string& o : outcomes)
        EXPECT_EQ(o.back(), 'n') << Line(outcomes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PerfectPlayerTest, ::testing::ValuesIn(SEEDS));

// Levels 0 to 30: every level ends in a win or a loss, never a timeout, for the perfect player
// and for a casual one, and every enemy the perfect player meets comes into view where it can
// be reached.
struct Block {
    uint64_t Seed;
    // Both ends are included.
    int First, Last;
};

class AllLevelsTest : public ::testing::TestWithParam<Block> {};

TEST_P(AllLevelsTest, EveryLevelEndsAndEveryEnemyComesIntoView) {
    const Block b = GetParam();
    for (int level = b.First; level <= b.Last; ++level) {
        // The run is a temporary that is destroyed at the end of this statement, before the casual
        // run sets up its own world and store.
        const LevelResult perfect =
            SkilledBotLevel(level, b.Seed, {.AimNoise = 0, .PowerNoise = 0, .Think = 0}).Play();
        EXPECT_NE(perfect.Outcome, "timeout") << "level " << level << " seed " << b.Seed;
        EXPECT_TRUE(perfect.OutOfView.empty())
            << "level " << level << " seed " << b.Seed << ": " << Line(perfect.OutOfView);
        const LevelResult casual = SkilledBotLevel(level, b.Seed, SkilledBotSettings{}).Play();
        EXPECT_NE(casual.Outcome, "timeout") << "casual, level " << level << " seed " << b.Seed;
        EXPECT_TRUE(casual.OutOfView.empty()) << "casual, level " << level << " seed " << b.Seed;
    }
}

// Cuts the levels into blocks of four for each seed. The last block starts at 28 and is cut short
// at 30, which makes 8 blocks per seed and 24 in all.
std::vector<Block> Blocks() {
    std::vector<Block> blocks;
    for (uint64_t seed : SEEDS)
        for (int first = 0; first <= 30; first += 4)
            blocks.push_back({seed, first, std::min(first + 3, 30)});
    return blocks;
}

INSTANTIATE_TEST_SUITE_P(LevelsZeroToThirty, AllLevelsTest, ::testing::ValuesIn(Blocks()),
                         [](const ::testing::TestParamInfo<Block>& info) {
                             // Produces names such as Seed2Levels28To30. GoogleTest needs them
                             // unique and made of letters, digits and underscores, so no dash can
                             // separate the levels.
                             return "Seed" + std::to_string(info.param.Seed) + "Levels" +
                                    std::to_string(info.param.First) + "To" + std::to_string(info.param.Last);
                         });

} // namespace
} // namespace Valdrin::Testing
