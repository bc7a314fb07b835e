/*
 * Checks the controller that fights in the player's place: it throws by itself, keeps the player
 * from harm and holds its fire when there is no enemy. Spawned members of the weapon pool stand
 * for the spears thrown.
 */
#include "engine/core/scene_object.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/player_role.hpp"
#include "game/enemies/player_auto_controller.hpp"
#include "game/foundation/game_names.hpp"
#include "tests/support/arena_fixture.hpp"

using Valdrin::Control::PlayerAutoController;
namespace GameConst = Valdrin::Utilities::GameConst;

namespace {

class AutoControllerTest : public Valdrin::Testing::ArenaTest {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which builds the arena and its player.
        _botPlayer = true;
        ArenaTest::SetUp();
    }
    int SpearsOut() { return Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL).SpawnedCount(); }
};

} // namespace

TEST_F(AutoControllerTest, ThrowsByItselfAndCannotBeHurt) {
    auto* player = ThePlayer();
    ASSERT_NE(player->GetComponent<PlayerAutoController>(), nullptr);
    Frames(60); // past the 1.5 s start-up wait
    EXPECT_TRUE(player->IsInvulnerable);
    player->TakeDamage(nullptr, 1000, 2);
    EXPECT_EQ(player->Hp, player->MaxHp);
    Frames(60 * 6);
    EXPECT_GT(SpearsOut(), 0) << "it threw at the target";
}

TEST_F(AutoControllerTest, WithoutAnEnemyItKeepsLookingAndNeverThrows) {
    // Clear the range: the target and what keeps bringing it back.
    for (auto& o : _world->Objects())
        if (o->Name() == "PracticeRange" || o->CompareTag(GameConst::ENEMY_TAG)) _world->Destroy(o.get());
    // The test above expects a throw within 60 + 360 = 420 frames, so 480 without one is a real
    // refusal.
    Frames(60 * 8);
    EXPECT_EQ(SpearsOut(), 0);
}
