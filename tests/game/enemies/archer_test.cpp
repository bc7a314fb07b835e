/*
 * Tests the archer from its aiming arithmetic up to whole exchanges of fire. The solver tests call
 * the controller's functions directly, without a world. The arena tests place archers, step frames
 * and read the shot count, the hit rate and the progress of the draw, also through a stun, the
 * player's death and the player's absence. Arrows made there carry a StrikeProbe, which adds to
 * shared counters what each one struck first, so SetUp has to clear those counters before a test.
 */
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/animation.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/projectile_templates.hpp"
#include "game/content/layers.hpp"
#include "game/enemies/archer.hpp"
#include "game/enemies/archer_role.hpp"
#include "game/enemies/arrow.hpp"
#include "game/progression/fight_tunables.hpp"
#include "tests/support/arena_fixture.hpp"

#include <cmath>
#include <limits>

namespace Valdrin::Testing {
namespace {

using Control::ArcherController;

// Heights count downwards: a positive Dy puts the target below the launch point. Theta is in
// degrees, and angles from 270 to 360 point upwards.
struct SolveCase {
    float Dx, Dy, Theta, Expected; // Expected < 0: not finite
};

TEST(ArcherSolverTest, SolvesBallisticSpeedOnATableOfCases) {
    const float G = 9.81f;
    const float inf = -1;
    const SolveCase cases[] = {
        {10, 2, 0, 10 * std::sqrt(9.81f / 4)},     // level launch
        {10, 0, 0, inf},                           // level and at the target's height
        {20, 0, 315, std::sqrt(400 * 9.81f / 40)}, // 45 degrees up
        {20, 5, 14.036243f, inf},                  // aimed straight at the target
        {20, 0, 10, inf},                          // below the line to the target: no real solution
        {0, 3, 300, 0},                            // straight above the target
    };
    for (const auto& c : cases) {
        float v = ArcherController::SolveSpeed(c.Dx, c.Dy, c.Theta, G);
        if (c.Expected < 0) {
            // Rounding can leave a tiny divisor where the exact one is zero, so a huge speed is
            // accepted as well as an infinite or undefined one.
            EXPECT_FALSE(std::isfinite(v) && std::fabs(v) < 1e4f) << c.Dx << "," << c.Dy << "," << c.Theta;
        } else {
            EXPECT_NEAR(v, c.Expected, 1e-3f) << c.Dx << "," << c.Dy << "," << c.Theta;
        }
    }
    // The solved speed really drops the projectile by dy over dx.
    const float t = std::tan(330 * 3.1415927f / 180), dx = 30, dy = -4;
    const float v = ArcherController::SolveSpeed(dx, dy, 330, G);
    // The solved speed is the horizontal one, so the flight lasts dx / v. Here the launch line
    // alone rises 17.32 over 30 units and the target is 4 up, so gravity must take back 13.32,
    // which gives v of about 18.2.
    EXPECT_NEAR(t * dx + G * dx * dx / (2 * v * v), dy, 1e-3f);
}

TEST(ArcherSolverTest, PowerIsClampedAndDegenerateSpeedsShootAtFull) {
    ArcherController c; // default factor 24
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The power is the size of the speed times 24, kept between 40 and 200: 5 and -5 both give
    // 120, 1 would give 24 and is raised to 40, and 100 would give 2400 and is cut to 200. Zero,
    // NaN and infinity give the full 200.
    const std::pair<float, float> cases[] = {{0, 200}, {nan, 200}, {inf, 200}, {1, 40}, {5, 120}, {-5, 120}, {100, 200}};
    for (auto [speed, power] : cases) EXPECT_FLOAT_EQ(c.PowerFromSpeed(speed), power) << speed;
}

TEST(ArcherSolverTest, StartingHitRateGrowsWithLevelUpToThirty) {
    // At 0.4 a level, level 50 arrives at exactly 30, and level 60 would reach 34 but is held
    // there.
    EXPECT_NEAR(ArcherController::StartHitRate(10, 1), 10.4f, 1e-5f);
    EXPECT_FLOAT_EQ(ArcherController::StartHitRate(10, 0), 10);
    EXPECT_FLOAT_EQ(ArcherController::StartHitRate(10, 50), 30);
    EXPECT_FLOAT_EQ(ArcherController::StartHitRate(10, 60), 30);
}

// Records what each arrow met first, ignoring its own shooter.
struct StrikeProbe : Engine::Component {
    // Static, so that all arrows add to the same two totals however many instances exist.
    static inline int Player = 0;
    static inline int Other = 0;
    bool _done = false;
    // A pooled arrow is enabled again for its next flight, which must count as a new strike.
    void OnEnabled() override { _done = false; }
    void OnTriggerEnter(const Engine::Contact& contact) override {
        if (_done || !contact.Other) return;
        auto* weapon = GetComponent<Weapon::BaseWeapon>();
        Engine::SceneObject& other = contact.Other->Object();
        // The collider struck may belong to a body part, so the fighter is looked for up the
        // hierarchy.
        Role::BaseRole* role = other.GetComponentInParent<Role::BaseRole>();
        // Returns without setting _done, so touching its own archer on the way out does not use up
        // the arrow's one count.
        if (weapon && role && weapon->owner.Get() == role) return;
        _done = true;
        // Anything without a role, such as the ground, fails the cast too and counts as Other.
        if (dynamic_cast<Role::PlayerRole*>(role)) ++Player;
        else ++Other;
    }
};

// The shipped arrow, with a probe that records what it struck first.
Engine::Template TestArrow() {
    // The probe goes on the arrow's root next to the weapon component, because it reads the owner
    // from a component on its own object.
    return {"TestArrow", [](Engine::SceneObject& root) {
                Content::ArrowTemplate(0).Build(root);
                root.AddComponent<StrikeProbe>();
            }};
}

class ArcherTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Put in place before any archer is created. With a single entry in the list, no arrow
        // without a probe can be chosen.
        Manager::Factory::Instance().enemyWeaponData.Arrows = {TestArrow()};
        // Keeps the player alive through dozens of arrows; the probes still count the strikes.
        ThePlayer()->IsInvulnerable = true;
        StrikeProbe::Player = StrikeProbe::Other = 0;
    }
    Role::ArcherRole* Place(Engine::Vec2 at) {
        auto* archer = _world->Instantiate(Content::ArcherTemplate(), at)->GetComponent<Role::ArcherRole>();
        // Rules out a random helmet, so that archers are the same in each run.
        archer->ChanceToHelmet = 0;
        return archer;
    }
};

TEST_F(ArcherTest, HitRateGrowsByItsGainAShotAndStopsAtSixty) {
    Role::ArcherRole* archer = Place({18, -10});
    auto* c = archer->GetComponent<ArcherController>();
    Frames(2);
    // Close enough to the cap that seven shots reach it.
    const float start = 60 - 4.5f * Data::Fight().Enemies.HitRateStep;
    // The start lies 4.5 steps below 60: four shots leave it half a step short, the fifth reaches
    // the cap, and the sixth and seventh show that it stays there.
    c->SetHitRate(start);
    int shots = 0;
    // The frame limit ends the loop when the archer does not shoot; the count after it then fails
    // instead of the test hanging.
    for (int i = 0; i < 2000 && archer->FireCount < 7; ++i) {
        Frames(1);
        if (archer->FireCount != shots) {
            shots = archer->FireCount;
            EXPECT_FLOAT_EQ(
                c->HitRate(),
                std::min(start + Data::Fight().Enemies.HitRateStep * static_cast<float>(shots), 60.0f))
                << shots;
        }
    }
    EXPECT_EQ(archer->FireCount, 7);
    EXPECT_FLOAT_EQ(c->HitRate(), 60);
}

TEST_F(ArcherTest, AimedArrowsStrikeThePlayer) {
    const Engine::Vec2 seats[] = {{8, -10}, {16, -6}, {24, -2}, {12, 0}};
    int total = 0;
    for (Engine::Vec2 seat : seats) {
        Role::ArcherRole* archer = Place(seat);
        auto* c = archer->GetComponent<ArcherController>();
        for (int i = 0; i < 1700 && archer->FireCount < 10; ++i) {
            // Set again before each frame, because every shot changes the rate and would pull it
            // back under the cap of 60.
            c->SetHitRate(100);
            Frames(1);
        }
        // Stops the shooting while the last arrow is still in the air, so the count of ten a seat
        // holds while it lands.
        c->OnBossModeDie();
        Frames(240); // the last arrow lands
        total += archer->FireCount;
        _world->Destroy(&archer->Object());
        Frames(1);
    }
    ASSERT_EQ(total, 40);
    // Of 40 arrows, at least 36 must meet the player first.
    EXPECT_GE(StrikeProbe::Player, total * 9 / 10) << "others " << StrikeProbe::Other;
    RecordProperty("player_strikes", StrikeProbe::Player);
}

TEST_F(ArcherTest, CelebratesWhenThePlayerDiesAndShootsAgainAfterRespawn) {
    Role::ArcherRole* archer = Place({18, -10});
    auto* c = archer->GetComponent<ArcherController>();
    Frames(90 + 30); // start-up, then part of the first draw
    ASSERT_GT(c->DrawProgress(), 0);
    const int shots = archer->FireCount;
    // Only the event is raised. The player itself stays in the arena, so there is still a target
    // when the respawn event follows.
    Role::PlayerRole::OnPlayerDie.Invoke();
    const float drawn = c->DrawProgress();
    Frames(300);
    EXPECT_EQ(archer->FireCount, shots);
    EXPECT_FLOAT_EQ(c->DrawProgress(), drawn); // the draw stays where it was
    EXPECT_TRUE(archer->Anim->Enabled());
    EXPECT_TRUE(archer->WeaponTrans->ActiveSelf());
    Role::PlayerRole::OnPlayerRespawn.Invoke();
    Frames(250);
    EXPECT_GT(archer->FireCount, shots);
}

TEST_F(ArcherTest, StunFreezesTheDrawAndReleaseContinuesIt) {
    Role::ArcherRole* archer = Place({18, -10});
    auto* c = archer->GetComponent<ArcherController>();
    Frames(90 + 20);
    // The draw is under way but no arrow has left yet, so the zero shots below also show that the
    // stun does not let the pending one go.
    c->GetStunned();
    const float drawn = c->DrawProgress();
    Frames(200);
    EXPECT_FLOAT_EQ(c->DrawProgress(), drawn);
    EXPECT_EQ(archer->FireCount, 0);
    c->ReleaseStunned();
    // Enough frames to finish the interrupted draw, but not a second one, hence exactly one shot.
    Frames(100);
    EXPECT_EQ(archer->FireCount, 1);
}

TEST_F(ArcherTest, StopsWhenThePlayerIsGoneAndDropsItsBowOnDeath) {
    Role::ArcherRole* archer = Place({18, -10});
    _world->Destroy(&ThePlayer()->Object());
    Role::Player::Reset();
    Frames(400);
    EXPECT_EQ(archer->FireCount, 0);
    archer->Explosion(false);
    Frames(30);
    // The archer's references to the bow and its line must have let go within 30 frames of the
    // explosion.
    EXPECT_EQ(archer->WeaponTrans.Get(), nullptr);
    EXPECT_EQ(archer->BowLine.Get(), nullptr);
}

} // namespace
} // namespace Valdrin::Testing
