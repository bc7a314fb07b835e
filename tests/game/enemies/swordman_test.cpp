/*
 * Runs swordmen through simulated time in the practice arena and checks how they walk in, strike,
 * and react to a death on either side. A test spawns a swordman at a chosen x, steps frames until
 * it stands or swings, then reads its controller, its blade and the recorded "slash" events.
 * Timing carries the tests: the walk lasts five seconds, so waits of five seconds or more bring a
 * swordman to its stopping point before blows are examined. Some tests really kill the player or
 * the swordman, while others invoke the player's static die and respawn events directly to reach
 * the reactions alone.
 */
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/animation.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/enemies/swordman_attack.hpp"
#include "game/enemies/swordman_controller.hpp"
#include "game/enemies/swordman_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <nlohmann/json.hpp>



namespace Valdrin::Testing {
namespace {

using Control::SwordmanAttack;
using Control::SwordmanController;

// Position tolerances are built from this step: a walking speed times two frames gives the
// permitted error.
constexpr float FRAME = 1.0f / 60;

// The practice arena with swordmen brought in as the level director does: made inactive, placed
// where it wants them, then woken.
class SwordmanTest : public ArenaTest {
protected:
    void SetUp() override {
        // The base set-up comes first because ThePlayer() and _world are used right after it.
        ArenaTest::SetUp();
        Role::PlayerRole* player = ThePlayer();
        ASSERT_NE(player, nullptr);
        _playerX = player->GetTransform().Position().x;
        _playerY = player->GetTransform().Position().y;
        // The practice target would only stand in the blade's way.
        for (auto& o : _world->Objects())
            if (o->Name() == "PracticeRange" || o->CompareTag(Utilities::GameConst::ENEMY_TAG))
                _world->Destroy(o.get());
        Frames(1);
    }

    // The x is a world position, not a distance from the player. The y is the player's own height;
    // a finished walk is expected to end WalkDrop below it.
    Role::SwordmanRole* Spawn(float x) {
        Engine::SceneObject* o = _world->Instantiate(Content::SwordmanTemplate(), {}, 0, nullptr, false);
        o->GetTransform().SetPosition({x, _playerY});
        o->SetActive(true);
        return o->GetComponent<Role::SwordmanRole>();
    }
    static SwordmanController& Control(Role::SwordmanRole* s) {
        return *s->GetComponent<SwordmanController>();
    }
    static SwordmanAttack& Blade(Role::SwordmanRole* s) { return *Control(s).attackComp; }
    // Rounds to the nearest frame, so a float product just under a whole number does not lose one:
    // 5.2 s gives 312 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Frames until the swordman is in the middle of a blow, at most `limit` seconds.
    bool UntilSwinging(Role::SwordmanRole* s, float limit = 5) {
        for (int f = 0; f < static_cast<int>(limit * 60); ++f) {
            // Steps before looking, so a true result leaves the world at the first frame in which
            // a swing was seen. With the default limit the search gives up after 300 frames.
            Frames(1);
            if (Control(s).IsSwinging()) return true;
        }
        return false;
    }
    // Returns what the trace has gathered since the fixture was built, so counts cover the whole
    // test and not just its last wait.
    std::vector<nlohmann::json> Slashes() const { return _trace.Events("slash"); }

    TraceCapture _trace;
    float _playerX = 0;
    float _playerY = 0;
};

TEST_F(SwordmanTest, WalksInFromWhereItCameToThreeUnitsRightOfThePlayerInFiveSeconds) {
    // Whatever the distance the walk takes five seconds: 8 units at 1.6 per second, 3 at 0.6.
    for (float distance : {8.0f, 3.0f, 55.0f}) {
        const float end = _playerX + Data::Fight().Enemies.SwordmanStop;
        Role::SwordmanRole* s = Spawn(end + distance);
        Frames(1); // its first frame starts the clock
        Seconds(2.5f);
        // Halfway through the five seconds half the distance is left. The tolerance is two frames
        // of travel: from 8 units away that is 1.6 * 2 / 60, about 0.053 units.
        EXPECT_NEAR(s->GetTransform().Position().x, end + distance / 2, distance / 5 * 2 * FRAME) << distance;
        EXPECT_TRUE(Control(s).IsWalking());
        EXPECT_FALSE(Blade(s).CanAttack) << "no blow on the way";
        // Brings the total to 5.1 s and a frame, just past the end of the walk, which is why the
        // position can then be compared without a frame tolerance.
        Seconds(2.6f);
        EXPECT_FLOAT_EQ(s->GetTransform().Position().x, end) << distance;
        EXPECT_FLOAT_EQ(s->GetTransform().Position().y, _playerY - Control(s).WalkDrop)
            << "it walks on the ground below the player's stone";
        EXPECT_FALSE(Control(s).IsWalking());
        // Removed before the next distance, so that one swordman at a time is walking in.
        _world->Destroy(&s->Object());
        Frames(1);
    }
}

TEST_F(SwordmanTest, SlashesThePlayerOncePerBlowAndIgnoresItsOwnArmAndItsNeighbour) {
    // Two swordmen end on the same spot, each blade sweeping through the other one.
    Role::SwordmanRole* first = Spawn(34);
    Role::SwordmanRole* second = Spawn(30);
    Role::PlayerRole* player = ThePlayer();
    // Enough health to outlast more than thirteen seconds of blows from two swordmen; a death
    // would stop the swings being counted.
    player->MaxHp = player->Hp = 100000;
    int hurts = 0, lost = 0;
    // Subscribed before the first frame, so the hurts cover the same span as the recorded slashes.
    // A loss arrives as a negative delta, and subtracting it makes the total positive.
    player->OnHpChange.Subscribe(this, [&](int delta) {
        ++hurts;
        lost -= delta;
    });
    Seconds(5.2f);
    // The baseline is taken once both have arrived, so the following eight seconds of overlapping
    // swings are what could change it.
    const int neighbourHp = second->Hp, ownHp = first->Hp;
    Seconds(8);
    // The callback holds references to local counters, so it has to be removed before this test
    // returns.
    player->OnHpChange.Unsubscribe(this);
    auto slashes = Slashes();
    ASSERT_GE(slashes.size(), 10u) << "both swing in a loop once they stand";
    int hits = 0;
    for (const auto& s : slashes)
        hits += s["hit"].get<bool>() ? 1 : 0;
    EXPECT_EQ(hits, static_cast<int>(slashes.size()))
        << "standing three units away, every blow reaches the player";
    EXPECT_EQ(hurts, hits) << "one hurt per blow, though the blade crosses torso and legs";
    // The product uses one blade's damage for the hits of both swordmen, so it also requires the
    // two to deal the same amount.
    EXPECT_EQ(lost, hits * Blade(first).Damage());
    EXPECT_EQ(Blade(first).Damage(), EnemyWeaponConfigSheet::Get(8).damage) << "the table's Blade row";
    EXPECT_EQ(second->Hp, neighbourHp);
    EXPECT_EQ(first->Hp, ownHp);
}

TEST_F(SwordmanTest, AStandingShieldTakesTheBlowWithoutDamage) {
    Role::PlayerRole* player = ThePlayer();
    player->Equipment()->ChangeShield(0);
    Frames(1);
    ASSERT_TRUE(player->IsShieldUp());
    Role::SwordmanRole* s = Spawn(34);
    Seconds(5);
    ASSERT_TRUE(UntilSwinging(s));
    // Health is read as the swing begins and compared after it ends, which confines the check to
    // this one blow.
    const int hp = player->Hp;
    while (Control(s).IsSwinging())
        Frames(1);
    auto slashes = Slashes();
    ASSERT_EQ(slashes.size(), 1u);
    // A blocked blow still counts as a hit in the trace: the flag tells that the blade made
    // contact, not that health was lost.
    EXPECT_TRUE(slashes[0]["hit"].get<bool>());
    EXPECT_EQ(player->Hp, hp) << "the shield was standing when the blow landed";
}

TEST_F(SwordmanTest, TheBladeGoesDeadWhenThePlayerDiesMidBlow) {
    Role::SwordmanRole* s = Spawn(34);
    Seconds(5);
    ASSERT_TRUE(UntilSwinging(s));
    Role::PlayerRole* player = ThePlayer();
    player->TakeDamage(nullptr, 100000, 1);
    ASSERT_FALSE(player->IsAlive());
    // The controller gets one frame to notice the death before the swing, the attack flag and the
    // collider are checked.
    Frames(1);
    EXPECT_FALSE(Control(s).IsSwinging());
    EXPECT_FALSE(Blade(s).CanAttack);
    EXPECT_FALSE(Blade(s)._collider->Enabled());
    Seconds(3);
    EXPECT_FALSE(Blade(s)._collider->Enabled()) << "no new blow while the player is dead";
    EXPECT_TRUE(s->Anim->IsInState("congrat"));
}

TEST_F(SwordmanTest, TheBladeGoesDeadWhenTheSwordmanDiesMidBlow) {
    Role::SwordmanRole* s = Spawn(34);
    Seconds(5);
    ASSERT_TRUE(UntilSwinging(s));
    // The reference is taken while the swordman lives, so the later checks read the same blade
    // after WeaponTrans has become null.
    SwordmanAttack& blade = Blade(s);
    s->TakeDamage(nullptr, 100000, 1);
    Frames(1);
    EXPECT_FALSE(blade.CanAttack);
    EXPECT_FALSE(blade._collider->Enabled());
    Seconds(1);
    EXPECT_EQ(s->WeaponTrans.Get(), nullptr) << "the sword was dropped";
    EXPECT_FALSE(blade._collider->Enabled());
}

TEST_F(SwordmanTest, APlayerDeathHoldsTheWalkAndTheRespawnJumpsToWhereItWouldBe) {
    // Ten units in five seconds is 2 units per second. Two seconds of walking and two of being
    // held make 4 of the 5 seconds, so 2 units should remain after the respawn: the clock runs on
    // while the position is frozen.
    Role::SwordmanRole* s = Spawn(_playerX + Data::Fight().Enemies.SwordmanStop + 10);
    Frames(1);
    Seconds(2);
    Role::PlayerRole::OnPlayerDie.Invoke();
    const float held = s->GetTransform().Position().x;
    Seconds(2);
    EXPECT_FLOAT_EQ(s->GetTransform().Position().x, held) << "frozen while the player is dead";
    Role::PlayerRole::OnPlayerRespawn.Invoke();
    Frames(1);
    EXPECT_NEAR(s->GetTransform().Position().x, _playerX + Data::Fight().Enemies.SwordmanStop + 2,
                2 * 2 * FRAME)
        << "at the 80 % point of its walk";
}

TEST_F(SwordmanTest, TheContinueCallBelongsToTheSwordman) {
    Role::SwordmanRole* s = Spawn(34);
    Seconds(5.5f);
    Role::PlayerRole::OnPlayerDie.Invoke();
    Frames(5);
    ASSERT_TRUE(s->Anim->IsInState("congrat"));
    // Two respawns in a row leave one call; a swordman gone before it is due takes it along.
    Role::PlayerRole::OnPlayerRespawn.Invoke();
    // The steps suit a delay between 0.3 and 0.6 s. Counted from the first respawn, its own call
    // would be due before the check at 0.6 s, while the call from the second respawn, made at 0.3
    // s, falls between that check and the one at 0.9 s.
    Seconds(0.3f);
    Role::PlayerRole::OnPlayerRespawn.Invoke();
    Seconds(0.3f);
    EXPECT_TRUE(s->Anim->IsInState("congrat")) << "the first call went with the second respawn";
    Seconds(0.3f);
    EXPECT_FALSE(s->Anim->IsInState("congrat"));
    Role::PlayerRole::OnPlayerDie.Invoke();
    Role::PlayerRole::OnPlayerRespawn.Invoke();
    _world->Destroy(&s->Object());
    Seconds(1); // under the sanitizers, a call left behind would reach a freed swordman
}

} // namespace
} // namespace Valdrin::Testing
