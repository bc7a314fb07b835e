/*
 * Checks that gold and healing reach the player exactly once, whatever becomes of the objects that
 * carry them. A burst of coins falls, touches a wall, waits, flies to the gold counter and pays
 * there, and the tests follow it through live coins, pool counts, gold-change events and the
 * traced sounds and gold events. Others interrupt that path by leaving the scene, pausing the
 * clock or keeping coins off the walls. The healing tests reuse the same fixture to throw spears
 * through pickups and watch health and pool counts.
 */
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/gold_item.hpp"
#include "game/combat/gold_transfer.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/layers.hpp"
#include "game/content/pickup_templates.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/screens/gold_counter.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <nlohmann/json.hpp>


using Engine::Vec2;
using Valdrin::Item::GoldItem;
using Valdrin::Manager::GameData;
namespace GameConst = Valdrin::Utilities::GameConst;
using Valdrin::Utilities::GoldTransfer;

namespace {

class GoldTransferTest : public Valdrin::Testing::ArenaTest {
protected:
    // The transfer object is placed on top of the normal arena, and one frame runs before its
    // instance is required. Tests use Transfer() without a null check and rely on this assertion.
    void SetUp() override {
        ArenaTest::SetUp();
        Valdrin::Content::PlaceGoldTransfer(*_world);
        Frames(1);
        ASSERT_NE(GoldTransfer::Instance(), nullptr);
    }
    // The gold-change handler captures locals of the test body by reference, so it must be gone
    // before the arena's teardown, where coins still out could pay and call it.
    void TearDown() override {
        GameData::OnGoldChange.Unsubscribe(this);
        ArenaTest::TearDown();
    }

    GoldTransfer& Transfer() { return *GoldTransfer::Instance(); }
    Engine::Pool& Effects() { return Engine::PoolManager::Current()->Get(GameConst::EFFECT_POOL); }
    Engine::Pool& Weapons() { return Engine::PoolManager::Current()->Get(GameConst::WEAPON_POOL); }
    int Gold() { return GameData::Instance().Gold(); }
    // Converts to whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so 0.9 s
    // gives 54 even if the float product lands just below it.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Every coin in play (taken from the pool and not yet back).
    std::vector<GoldItem*> LiveCoins() {
        // Coins waiting in the pool are still objects in the world, so IsLive is what separates
        // them from coins in play.
        std::vector<GoldItem*> out;
        for (auto& o : _world->Objects())
            if (auto* c = o->GetComponent<GoldItem>(); c && c->IsLive()) out.push_back(c);
        return out;
    }
    // Counts pooled coins as well as live ones, which tells reuse from fresh creation: two bursts
    // of 16 must leave 16 objects, not 32.
    int CoinObjects() {
        int n = 0;
        for (auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->GetComponent<GoldItem>()) ++n;
        return n;
    }
    // Reads the first live coin and stands for the whole burst, so call it after spawning and
    // before any coin has paid. With no coin out it returns 0.
    int CoinValue() {
        auto coins = LiveCoins();
        return coins.empty() ? 0 : coins.front()->_value;
    }
    std::vector<nlohmann::json> TraceEvents(const std::string& ev) const {
        return _trace.Events(ev);
    }
    // The count runs over everything traced so far in the test, so callers compare it with an
    // earlier reading or a running total.
    int SoundsNamed(const std::string& name) const {
        int n = 0;
        for (const auto& j : TraceEvents("sound"))
            if (j["name"] == name) ++n;
        return n;
    }

    Valdrin::Testing::TraceCapture _trace;
};

// A boss killed by a head hit: every coin pays its own value, once, at the moment it reaches the
// counter, and goes back to its pool; a second burst reuses the same coins.
TEST_F(GoldTransferTest, EachCoinPaysItsValueOnReachingTheCounter) {
    const Vec2 target = Transfer().TargetPosition();
    const int before = Gold();
    std::vector<int> deltas;
    int paidAway = 0;
    // Runs in the middle of each payment. It looks for a live coin within 0.01 units of the
    // counter, so it also requires that a coin pays before it goes back to the pool.
    GameData::OnGoldChange.Subscribe(this, [&](int delta) {
        deltas.push_back(delta);
        bool oneAtCounter = false;
        for (GoldItem* c : LiveCoins())
            if (Vec2::Distance(c->GetTransform().Position(), target) < 0.01f) oneAtCounter = true;
        if (!oneAtCounter) ++paidAway;
    });

    for (int burst = 0; burst < 2; ++burst) {
        deltas.clear();
        const int start = Gold();
        Transfer().SpawnGold({22, -10}, 16);
        ASSERT_EQ(LiveCoins().size(), 16u);
        const int value = CoinValue();
        ASSERT_GT(value, 0);
        // Half a second is still within the fall, so gold must not have moved. The next wait
        // brings the burst to 4 s, enough for all 16 coins to arrive.
        Seconds(0.5f);
        EXPECT_EQ(Gold(), start) << "nothing is paid while the coins fall";
        Seconds(3.5f);
        EXPECT_EQ(Gold(), start + 16 * value);
        EXPECT_EQ(deltas, std::vector<int>(16, value)) << "one gold change per coin";
        EXPECT_TRUE(LiveCoins().empty());
        // All coins are back and waiting after each burst. If one were lost or returned twice,
        // this count or the object count below would drift on the second pass.
        EXPECT_EQ(Effects().WaitingCount("Coin"), 16);
        EXPECT_EQ(CoinObjects(), 16) << "the second burst reuses the first one's coins";
    }
    EXPECT_EQ(paidAway, 0) << "every payment happened with a coin at the counter";
    EXPECT_EQ(SoundsNamed("CoinsOut"), 2) << "one sound per burst, not per coin";

    auto gold = TraceEvents("gold");
    // Two bursts of 16 give 32 events. Each event's total already includes its own delta, so the
    // first one equals the starting gold plus that delta.
    ASSERT_EQ(gold.size(), 32u);
    EXPECT_EQ(gold.back()["total"], Gold());
    EXPECT_EQ(gold.front()["total"].get<int>(), before + gold.front()["delta"].get<int>());
}

// The fight is left while a burst is still out (some coins falling, some flying): each coin
// pays as its scene unloads, with its `gold` event, and none pays twice.
TEST_F(GoldTransferTest, CoinsStillOutWhenTheFightIsLeftArePaid) {
    const int before = Gold();
    const float bottom = -Valdrin::Utilities::CameraAdjustment::TrueHeight() / 2;
    // Starting 1.5 units above the bottom edge brings the coins to the wall quickly, so after 1.2
    // s the burst is under way but no coin has arrived.
    Transfer().SpawnGold({0, bottom + 1.5f}, 16);
    const int value = CoinValue();
    Seconds(1.2f);
    ASSERT_EQ(Gold(), before) << "none has reached the counter yet";
    ASSERT_EQ(LiveCoins().size(), 16u);
    // Loading the scene again unloads the one holding the coins, and the frame after it lets the
    // change happen. All 16 values must be in by then, without any flight.
    _world->LoadScene(GameConst::GAMEPLAY_SCENE);
    Frames(1);
    EXPECT_EQ(Gold(), before + 16 * value);
    EXPECT_EQ(TraceEvents("gold").size(), 16u);
    // Leaves time for a coin that was already paid to finish its flight and pay again, which would
    // push the gold above the expected sum.
    Seconds(3);
    EXPECT_EQ(Gold(), before + 16 * value) << "paid once";
}

TEST_F(GoldTransferTest, ACoinThatNeverTouchesAWallNeverPays) {
    // A wide ledge on the walls' layer but not tagged as a wall: the coins land and bounce on it.
    Engine::SceneObject* ledge = _world->CreateObject("Ledge");
    // The layer makes the coins collide with the ledge, while the missing wall tag keeps the
    // contact from starting their flight. Both are needed, or the coins would fall through or fly
    // off.
    ledge->SetLayer(Valdrin::Content::Layers::WALL);
    ledge->GetTransform().SetPosition({0, -14});
    ledge->AddComponent<Engine::BoxCollider>(Vec2{200, 1});
    Frames(1);

    const int before = Gold();
    Transfer().SpawnGold({0, -11}, 6);
    Seconds(4);
    EXPECT_EQ(Gold(), before);
    auto coins = LiveCoins();
    ASSERT_EQ(coins.size(), 6u) << "still out, waiting on the ledge";
    for (GoldItem* c : coins) {
        EXPECT_FALSE(c->BeganMoving());
        // The ledge is centred at -14 and is 1 thick, so its top is at -13.5; a coin's half-height
        // of 0.5 puts its centre at -13.
        EXPECT_NEAR(c->GetTransform().Position().y, -14 + 0.5f + 0.5f, 0.1f) << "resting on the ledge";
    }
}

// The wait and the flight run on real time: a paused fight does not hold the pay.
TEST_F(GoldTransferTest, FlightRunsThroughAPausedGame) {
    const int before = Gold();
    const float bottom = -Valdrin::Utilities::CameraAdjustment::TrueHeight() / 2;
    Transfer().SpawnGold({0, bottom + 1.5f}, 1);
    GoldItem* coin = LiveCoins().at(0);
    const int value = coin->_value;
    // Steps one frame at a time, for a second at most, so the pause below starts right after the
    // wall touch and covers the whole wait and flight.
    for (int i = 0; i < 60 && !coin->BeganMoving(); ++i) Frames(1);
    ASSERT_TRUE(coin->BeganMoving()) << "the bottom wall is right below";

    // With the time scale at 0 only real time moves on. Nothing is paid after 0.9 s, and the coin
    // must have paid by 1.6 s.
    _world->GetClock().SetTimeScale(0);
    Seconds(0.9f);
    EXPECT_EQ(Gold(), before) << "still waiting out its delay";
    Seconds(0.7f);
    EXPECT_EQ(Gold(), before + value);
    EXPECT_TRUE(LiveCoins().empty());
}

TEST_F(GoldTransferTest, ANonPositiveCountSpawnsNothing) {
    struct Case {
        int count;
        size_t coins;
        int sounds;
    };
    // The positive count comes last because live coins are not cleared between rows; an earlier
    // burst would still be in play and spoil the zeros that follow.
    const Case cases[] = {{0, 0, 0}, {-4, 0, 0}, {1, 1, 1}};
    int sounds = 0;
    for (const Case& c : cases) {
        Transfer().SpawnGold({0, 0}, c.count);
        sounds += c.sounds;
        EXPECT_EQ(LiveCoins().size(), c.coins) << c.count;
        EXPECT_EQ(SoundsNamed("CoinsOut"), sounds) << c.count;
    }
}

TEST_F(GoldTransferTest, TheCounterAnchorsTheCoinsAndCountsUp) {
    auto* counter = _world->FindComponent<Valdrin::UI::GoldCounter>();
    ASSERT_NE(counter, nullptr);
    // World coordinates are centred on the screen, so the left edge is -w / 2 and the top is h /
    // 2. The anchor has to be inside both edges and within 6 units of them.
    const Vec2 anchor = counter->AnchorWorldPosition();
    EXPECT_NEAR(Vec2::Distance(anchor, Transfer().TargetPosition()), 0, 1e-3f);
    const float w = Valdrin::Utilities::CameraAdjustment::TrueWidth();
    const float h = Valdrin::Utilities::CameraAdjustment::TrueHeight();
    EXPECT_GT(anchor.x, -w / 2);
    EXPECT_LT(anchor.x, -w / 2 + 6) << "in the left corner";
    EXPECT_LT(anchor.y, h / 2);
    EXPECT_GT(anchor.y, h / 2 - 6) << "at the top";

    const int before = Gold();
    EXPECT_EQ(counter->ShownGold(), before);
    GameData::Instance().AddGold(100);
    // After 0.1 s the shown number must be strictly between the old and new totals, and 12 frames
    // later, 0.3 s in all, it must have reached the new one. The stored gold itself changes at
    // once.
    Frames(6);
    EXPECT_GT(counter->ShownGold(), before);
    EXPECT_LT(counter->ShownGold(), before + 100) << "counts, does not jump";
    Frames(12);
    EXPECT_EQ(counter->ShownGold(), before + 100);
}

using HealingPickupTest = GoldTransferTest;

// A spear crosses a pickup placed in its path: the player's heals the player, anyone else's heals
// nobody; either way the pickup and the spear leave the level and their pool counts come back.
TEST_F(HealingPickupTest, OnlyThePlayersWeaponHealsAndThePickupAlwaysLeaves) {
    auto* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* name;
        bool byPlayer;
        int damage;
        int healed;
    };
    // A pickup heals up to 25 but never past full health: 40 missing gives 25 back, 10 missing
    // gives 10. A spear that is not the player's gives 0, and then no healing sound is expected
    // either.
    const Case cases[] = {{"player spear", true, 40, 25}, {"player spear, nearly full", true, 10, 10},
                          {"enemy spear", false, 40, 0}};
    const Vec2 spot{-8, 2};
    for (const Case& c : cases) {
        player->Hp = player->MaxHp - c.damage;
        const int healingSounds = SoundsNamed("Healing");
        // Read before the pickup and the spear are spawned. Both come from the weapon pool, so the
        // count returns to this value only if both have gone back.
        const int weaponsOut = Weapons().SpawnedCount();
        Engine::SceneObject* pickup = Weapons().Spawn(Valdrin::Content::HealingPickupTemplate(), spot, 0);
        Frames(2);
        // The cast gives both branches the base role type, which Throw takes as the owner that
        // decides whether the pickup heals.
        Valdrin::Role::BaseRole* owner = c.byPlayer ? static_cast<Valdrin::Role::BaseRole*>(player) : TheDummy();
        Engine::SceneObject* spear = Throw(0, spot - Vec2{4, 0}, {1, 0}, 900, owner);
        Frames(20);
        EXPECT_EQ(player->Hp, player->MaxHp - c.damage + c.healed) << c.name;
        EXPECT_EQ(SoundsNamed("Healing"), healingSounds + (c.healed > 0 ? 1 : 0)) << c.name;
        EXPECT_FALSE(Weapons().IsSpawned(pickup)) << c.name << ": back in its pool";
        EXPECT_FALSE(Weapons().IsSpawned(spear)) << c.name << ": the spear is spent on it";
        EXPECT_EQ(Weapons().SpawnedCount(), weaponsOut) << c.name;
    }
}

TEST_F(HealingPickupTest, APickupFromNoPoolIsDestroyed) {
    auto* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    player->Hp = player->MaxHp / 2;
    const Vec2 spot{-8, 2};
    // Instantiate bypasses the pool, so there is nowhere to return the pickup to and it has to be
    // destroyed; the reference turning false shows that. At half health the full 25 is expected,
    // with no cap in the way.
    Engine::Ref<Engine::SceneObject> pickup = _world->Instantiate(Valdrin::Content::HealingPickupTemplate(), spot);
    Frames(2);
    Throw(0, spot - Vec2{4, 0}, {1, 0}, 900, player);
    Frames(20);
    EXPECT_FALSE(pickup) << "destroyed";
    EXPECT_EQ(player->Hp, player->MaxHp / 2 + 25);
}

} // namespace
