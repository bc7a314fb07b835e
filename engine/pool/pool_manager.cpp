#include "engine/pool/pool_manager.hpp"

#include "engine/core/world.hpp"
#include "engine/pool/pool_member.hpp"

namespace Engine {

namespace {
PoolManager* s_current = nullptr;
}

PoolManager::~PoolManager() {
    if (s_current == this) s_current = nullptr;
}

PoolManager* PoolManager::Current() {
    if (!World::HasCurrent()) return nullptr;
    World& world = World::Current();
    if (s_current && !s_current->IsDestroyed() && &s_current->GetWorld() == &world) return s_current;
    // A manager placed by a scene still being built is not created yet, but it is the one.
    return world.FindComponent<PoolManager>();
}

PoolManager& PoolManager::Create(World& world) {
    SceneObject* object = world.CreateObject(std::string(OBJECT_NAME));
    return *object->AddComponent<PoolManager>();
}

void PoolManager::OnCreate() {
    s_current = this;
    // Stateless: it finds the pool through the member itself, so it can stay installed after
    // this manager is gone and simply finds nothing to take back.
    GetWorld().SetDestroyInterceptor(&PoolManager::TakeBack);
}

void PoolManager::OnDestroyed() {
    if (s_current == this) s_current = nullptr;
}

Pool& PoolManager::Get(std::string_view name) {
    if (auto it = _pools.find(name); it != _pools.end()) return *it->second;
    auto pool = std::make_unique<Pool>(*this, std::string(name));
    return *_pools.emplace(std::string(name), std::move(pool)).first->second;
}

Pool* PoolManager::Find(std::string_view name) const {
    auto it = _pools.find(name);
    return it != _pools.end() ? it->second.get() : nullptr;
}

bool PoolManager::TakeBack(SceneObject& descendant) {
    auto* member = descendant.GetComponent<PoolMember>();
    if (!member || !member->_spawned) return false;
    PoolManager* manager = member->_manager.Get();
    if (!manager) return false;
    // The pools themselves are being destroyed: whatever is under them goes with them.
    if (descendant.GetTransform().IsChildOf(manager->GetTransform())) return false;
    member->_pool->Despawn(&descendant);
    return !member->_spawned && !descendant.IsDestroyed();
}

} // namespace Engine
