/*
 * Each level start drives the whole cycle: it drops the pending placement, clears the arena and
 * schedules at most one new placement. The two private fields carry state across levels: `_call`
 * is the placement still waiting and `_placed` the object the next start may have to remove. The
 * level number travels in the scheduled call, so the entry and the spot are worked out for the
 * same level.
 */
#include "game/level/pickup_placer.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/game_names.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/level/pickup_plan.hpp"
#include "game/combat/power_up_transfer.hpp"

namespace Valdrin::Manager {

namespace GameConst = Utilities::GameConst;

void PickupPlacer::OnFirstFrame() {
    EnemyManager::OnLevelStart.Subscribe(this, [this](int level) { OnLevelStart(level); });
}

void PickupPlacer::OnLevelStart(int level) {
    auto& scheduler = GetWorld().GetScheduler();
    // Without this, a level starting inside the delay would also receive the previous level's
    // pickup.
    scheduler.Cancel(_call);
    TakeBack();
    if (!Pickups().For(level)) return;
    _call = scheduler.After(Pickups().Delay, [this, level] { Place(level); }, this);
}

void PickupPlacer::TakeBack() {
    Engine::SceneObject* left = _placed.Get();
    _placed.Reset();
    // Struck ones are on their way to the bar or already back in their pool: only one still
    // waiting in the arena is taken.
    if (!left || !left->ActiveInHierarchy()) return;
    // The source pool is not recorded, so both are asked, and one that reports the object as
    // spawned gets it back.
    for (const char* pool : {GameConst::EFFECT_POOL, GameConst::WEAPON_POOL})
        if (Engine::PoolManager* pools = Engine::PoolManager::Current(); pools && pools->Get(pool).IsSpawned(left))
            Factory::Instance().DestroyItem(left, pool);
}

void PickupPlacer::Place(int level) {
    const PickupPlan& plan = Pickups();
    // The plan is looked up afresh after the delay; it may have been exchanged since scheduling,
    // hence the second check for an entry.
    const auto entry = plan.For(level);
    if (!entry) return;
    const Engine::Vec2 at = plan.SpotFor(level);
    Engine::SceneObject* placed = nullptr;
    if (entry->What == PickupPlan::Kind::PowerUp) {
        if (auto* transfer = Utilities::PowerUpTransfer::Instance()) placed = transfer->Spawn(entry->Id, at, 1);
    } else if (Engine::PoolManager* pools = Engine::PoolManager::Current(); pools && HealingPrefab.Build) {
        placed = pools->Get(GameConst::WEAPON_POOL).Spawn(HealingPrefab, at, 0);
    }
    if (!placed) return;
    _placed = placed;
    if (Engine::Trace::On()) Engine::Trace::Emit("place", {{"kind", PickupPlan::Name(entry->What)}, {"id", entry->Id}});
}

} // namespace Valdrin::Manager
