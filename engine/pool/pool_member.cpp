/*
 * Lets a pooled instance look after its own bookkeeping: one spawned as an effect hands itself
 * back once its bursts are spent, and a spawned one that gets destroyed leaves its pool's count.
 */
#include "engine/pool/pool_member.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/particles.hpp"

namespace Engine {

Pool* PoolMember::Owner() const {
    return _manager ? _pool : nullptr;
}

void PoolMember::CollectBursts() {
    if (_burstsCollected) return;
    _burstsCollected = true;
    std::vector<ParticleBurst*> found;
    Object().GetComponentsInChildren(found);
    _bursts.assign(found.begin(), found.end());
}

void PoolMember::OnLateFrame() {
    // Late, so the bursts have simulated this frame before they are asked.
    if (!_autoReturn || !_spawned) return;
    Pool* pool = Owner();
    if (!pool) return;
    // A burst that no longer exists counts as spent.
    for (const Ref<ParticleBurst>& burst : _bursts)
        if (ParticleBurst* b = burst.Get(); b && b->IsLive() && b->IsAlive()) return;
    pool->Despawn(&Object());
}

void PoolMember::OnDestroyed() {
    if (!_spawned) return;
    // Cleared before the count drops, so an instance is subtracted once.
    _spawned = false;
    if (Pool* pool = Owner()) --pool->_spawnedCount;
}

} // namespace Engine
