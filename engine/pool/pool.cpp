#include "engine/pool/pool.hpp"

#include "engine/core/world.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/pool/pool_member.hpp"

#include <algorithm>

namespace Engine {

Pool::Pool(PoolManager& manager, std::string name) : _manager(manager), _name(std::move(name)) {
    Holder();
}

bool Pool::ManagerAlive() const {
    return !_manager.IsDestroyed();
}

SceneObject* Pool::Holder() {
    if (SceneObject* holder = _holder.Get()) return holder;
    SceneObject* holder = _manager.GetWorld().CreateObject(_name, &_manager.Object());
    _holder.Reset(holder);
    return holder;
}

int Pool::BucketFor(std::string_view templateName) {
    for (size_t i = 0; i < _buckets.size(); ++i)
        if (_buckets[i].TemplateName == templateName) return static_cast<int>(i);
    _buckets.push_back({std::string(templateName), {}});
    return static_cast<int>(_buckets.size() - 1);
}

PoolMember* Pool::Make(const Template& source, int bucket, Vec2 position, float rotation,
                       SceneObject* parent) {
    SceneObject* object = _manager.GetWorld().Instantiate(source, position, rotation, parent, false);
    auto* member = object->AddComponent<PoolMember>();
    member->_manager.Reset(&_manager);
    member->_pool = this;
    member->_poolName = _name;
    // Indexed only now: the template's own creation may have spawned from this pool.
    member->_templateName = _buckets[static_cast<size_t>(bucket)].TemplateName;
    member->_bucket = bucket;
    member->_authoredScale = object->GetTransform().LocalScale();
    Bucket& b = _buckets[static_cast<size_t>(bucket)];
    ++b.Made;
    if (b.Waiting.capacity() < static_cast<size_t>(b.Made))
        b.Waiting.reserve(std::max<size_t>(b.Waiting.capacity() * 2, static_cast<size_t>(b.Made)));
    return member;
}

SceneObject* Pool::Spawn(const Template& source, Vec2 position, float rotation, SceneObject* parent) {
    return SpawnImpl(source, position, rotation, parent, false);
}

SceneObject* Pool::SpawnParticles(const Template& source, Vec2 position, float rotation,
                                  SceneObject* parent) {
    return SpawnImpl(source, position, rotation, parent, true);
}

SceneObject* Pool::SpawnImpl(const Template& source, Vec2 position, float rotation, SceneObject* parent,
                             bool autoReturn) {
    if (!ManagerAlive()) return nullptr;
    if (parent && parent->IsDestroyed()) parent = nullptr;
    const int bucket = BucketFor(source.Name);

    SceneObject* object = nullptr;
    PoolMember* member = nullptr;
    auto& waiting = _buckets[static_cast<size_t>(bucket)].Waiting;
    while (!waiting.empty() && !member) {
        // Something may have destroyed a waiting instance meanwhile; its handle reads empty.
        member = waiting.back().Get();
        waiting.pop_back();
        if (member && member->_spawned) member = nullptr;
    }

    if (member) {
        object = &member->Object();
        if (member->_prewarmed) {
            member->_prewarmed = false;
            _manager.GetWorld().Renew(*object);
        }
        Transform& t = object->GetTransform();
        t.SetParent(parent ? &parent->GetTransform() : nullptr, false);
        t.SetLocalScale(member->_authoredScale);
        t.SetPositionAndRotation(position, rotation);
    } else {
        member = Make(source, bucket, position, rotation, parent);
        object = &member->Object();
    }

    member->_spawned = true;
    member->_autoReturn = autoReturn;
    // Only a particle effect has anything to do in the member's late frame: the others are spared
    // the call. The object is inactive still, so this takes effect as it goes live below.
    member->SetLateFrameWanted(autoReturn);
    if (autoReturn) member->CollectBursts();
    ++_spawnedCount;
    object->SetActive(true);
    return object;
}

void Pool::Despawn(SceneObject* object) {
    if (!object || object->IsDestroyed() || !ManagerAlive()) return;
    auto* member = object->GetComponent<PoolMember>();
    if (!member || member->_manager.Get() != &_manager || member->_pool != this || !member->_spawned) return;

    member->_spawned = false;
    member->_autoReturn = false;
    --_spawnedCount;
    object->SetActive(false);
    // Careful: OnDisabled handlers ran just now and may have destroyed it.
    if (object->IsDestroyed()) return;

    // Where it waits does not matter (it is inactive), so the world pose is not kept. The scale is
    // the template's again: one that hung on a flipped or shrunk object would otherwise keep that.
    Transform& t = object->GetTransform();
    t.SetParent(&Holder()->GetTransform(), false);
    t.SetLocalScale(member->_authoredScale);
    _buckets[static_cast<size_t>(member->_bucket)].Waiting.push_back(member);
}

bool Pool::IsSpawned(const SceneObject* object) const {
    if (!object || object->IsDestroyed()) return false;
    const auto* member = object->GetComponent<PoolMember>();
    return member && member->_spawned && member->_manager.Get() == &_manager && member->_pool == this;
}

void Pool::Prewarm(const Template& source, int count) {
    if (!ManagerAlive() || count <= 0) return;
    const int bucket = BucketFor(source.Name);
    for (int have = WaitingCount(source.Name); have < count; ++have) {
        PoolMember* member = Make(source, bucket, {}, 0, Holder());
        member->_prewarmed = true;
        // Found now: a first spawn as a particle effect would look for them in the fight.
        member->CollectBursts();
        _buckets[static_cast<size_t>(bucket)].Waiting.push_back(member);
    }
}

int Pool::WaitingCount(std::string_view templateName) const {
    for (const Bucket& b : _buckets) {
        if (b.TemplateName != templateName) continue;
        int count = 0;
        for (const Ref<PoolMember>& ref : b.Waiting)
            if (ref) ++count;
        return count;
    }
    return 0;
}

} // namespace Engine
