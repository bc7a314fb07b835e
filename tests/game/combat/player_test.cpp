/*
 * Steps an arena frame by frame and checks what death, respawn, a saved weapon and the end of a
 * boss fight do to the player's spear and to the rest of the scene. The results are read as
 * counts: spawned members of the weapon pool, live objects of one name and live objects outside
 * the pools. A thrown or dropped spear shows up as one more spawned member, so each test lets
 * enough frames pass for the throw, fall or fade before it counts.
 */
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "tests/support/arena_fixture.hpp"

#include <string>
#include <vector>

using Engine::SceneObject;
using Engine::Vec2;
using Valdrin::Role::PlayerRole;
namespace GameConst = Valdrin::Utilities::GameConst;

namespace {

class PlayerTest : public Valdrin::Testing::ArenaTest {
protected:
    Engine::Pool& Weapons() { return Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL); }
    // The player is looked up again after the 60 frames, so use the returned pointer and not one
    // taken before the call.
    PlayerRole* Respawn() {
        _world->FindComponent<Valdrin::Role::Spawner>()->SpawnPlayer();
        Frames(60);
        return ThePlayer();
    }
    // Live objects outside the pools (waiting pool members are parked under the pools' object).
    int LiveOutsidePools() {
        // The pools' own object is left out by address and everything under it by IsChildOf, so
        // the result does not depend on how many instances the pools have made so far.
        const Engine::Transform& pools = Engine::PoolManager::Current()->GetTransform();
        int n = 0;
        for (auto& o : _world->Objects())
            if (!o->IsDestroyed() && &o->GetTransform() != &pools && !o->GetTransform().IsChildOf(pools)) ++n;
        return n;
    }
    int LiveNamed(const std::string& name) {
        int n = 0;
        for (auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->Name() == name) ++n;
        return n;
    }
    void Kill(PlayerRole& player) { player.TakeDamage(nullptr, 1000000, 1); }
};

} // namespace

TEST_F(PlayerTest, ADeadPlayersSpearDropsAndGoesBackToItsPool) {
    PlayerRole* player = ThePlayer();
    // Held through a Ref because the object may be destroyed with the body; the Ref then tests
    // false, where a raw pointer would dangle. The check after the death accepts both a destroyed
    // object and an inactive one.
    Engine::Ref<SceneObject> held = player->Equipment()->WeaponTemp();
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->ActiveInHierarchy());
    const Vec2 hand = held->GetTransform().Position();
    const int before = Weapons().SpawnedCount();
    Kill(*player);
    Frames(30);
    EXPECT_FALSE(held && held->ActiveInHierarchy()) << "the hand holds nothing any more";
    ASSERT_EQ(Weapons().SpawnedCount(), before + 1) << "the spear falls as a weapon of the pool";
    Frames(30);
    for (auto& o : _world->Objects()) {
        auto* spear = o->GetComponent<Valdrin::Weapon::BaseWeapon>();
        // Waiting members of the pool also carry a BaseWeapon, but their position says nothing
        // about the fall, so only spawned ones are measured.
        if (!spear || o->IsDestroyed() || !Weapons().IsSpawned(o.get())) continue;
        EXPECT_LT(o->GetTransform().Position().y, hand.y - 0.5f) << "it fell";
    }
    Frames(60 * 6);
    EXPECT_EQ(Weapons().SpawnedCount(), before) << "stuck in the ground, faded and returned";
}

TEST_F(PlayerTest, NothingOfADeadBodyOutlivesARestart) {
    const int hands = LiveNamed("Hand");
    const int shoulders = LiveNamed("Shoulder");
    int objects = 0;
    // Leftovers add up over the rounds: the baseline is taken in the first, so one object leaked
    // per death would end as three too many.
    for (int death = 0; death < 4; ++death) {
        Kill(*ThePlayer());
        Frames(60);
        ASSERT_NE(Respawn(), nullptr);
        // Counted after the first death, which makes the managers a death needs.
        if (death == 0) {
            Frames(60 * 4);
            objects = LiveOutsidePools();
        }
    }
    EXPECT_EQ(LiveNamed("Hand"), hands);
    EXPECT_EQ(LiveNamed("Shoulder"), shoulders);
    Frames(60 * 4);
    EXPECT_EQ(Weapons().SpawnedCount(), 0) << "every dropped spear is back in the pool";
    EXPECT_EQ(LiveOutsidePools(), objects) << "the scene holds what it held before the first death";
}

TEST_F(PlayerTest, ASavedWeaponWithoutATemplateFallsBackToTheStartingWeaponAndSaysSo) {
    std::vector<std::string> log;
    Valdrin::Logger::ExtendLog::SetSink([&](auto, const std::string& line) { log.push_back(line); });
    // An index past the last player weapon. The respawn below is what reads it, so it has to be
    // set first.
    Valdrin::Manager::GameData::Instance().SetCurrentWeapon(GameConst::NUMBER_PLAYER_WEAPON + 5);
    PlayerRole* player = Respawn();
    // The sink writes to a local vector by reference. It is taken off before the first ASSERT,
    // which would leave the test at once and keep a sink pointing at a dead vector.
    Valdrin::Logger::ExtendLog::SetSink(nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Equipment()->CurrentWeaponIndex(), 0);
    EXPECT_NE(player->Equipment()->WeaponTemp(), nullptr) << "armed";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(std::to_string(GameConst::NUMBER_PLAYER_WEAPON + 5)), std::string::npos) << log[0];
    const int before = Weapons().SpawnedCount();
    player->Attack(1000);
    Frames(30);
    EXPECT_EQ(Weapons().SpawnedCount(), before + 1) << "and it throws";
}

// From the boss's death the fight is over: no throw is taken, whoever orders it, until the next
// level (or a restart) readies the fighter again.
TEST_F(PlayerTest, NoThrowIsTakenFromTheBossDeathUntilTheNextLevel) {
    PlayerRole* player = ThePlayer();
    const int before = Weapons().SpawnedCount();
    Valdrin::UI::GameplayUI::OnBossDie.Invoke();
    player->Attack(900);
    // Checked twice: the order is refused at once, and 60 frames later still no spear has left.
    EXPECT_FALSE(player->AttackPending());
    Frames(60);
    EXPECT_EQ(Weapons().SpawnedCount(), before) << "no spear left the hand";
    // The same Attack(900) is refused before this call and accepted after it.
    player->PrepareOnNext();
    player->Attack(900);
    EXPECT_TRUE(player->AttackPending());
    Frames(60);
    EXPECT_EQ(Weapons().SpawnedCount(), before + 1) << "the next level's first throw leaves";
}
