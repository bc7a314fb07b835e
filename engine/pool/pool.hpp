#pragma once

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Template;
class SceneObject;
class PoolManager;
class PoolMember;

// One named pool of a PoolManager. Instances are kept per template (by template name): a spawn
// reuses a waiting instance of the same template or makes a new one; a despawn deactivates the
// instance and parks it under the pool's holder object. Once every template has had its peak
// number of instances (or was prewarmed to it), spawning and despawning allocate nothing.
//
// Pooled objects are not cleaned by the pool: every component that keeps state across a use
// resets itself in OnEnabled, which runs on each spawn after the object has been placed.
class Pool {
public:
    Pool(PoolManager& manager, std::string name);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& Name() const { return _name; }

    // At `position` and `rotation` (world, degrees), under `parent` when given (a destroyed parent
    // counts as none). The object is placed while still inactive, so OnEnabled sees its final
    // pose and parent. Null while the pool's manager is being destroyed.
    SceneObject* Spawn(const Template& source, Vec2 position, float rotation, SceneObject* parent = nullptr);
    // The same, for a particle effect: it despawns itself at the end of the first frame in which
    // none of its live particle bursts is still alive.
    SceneObject* SpawnParticles(const Template& source, Vec2 position, float rotation,
                                SceneObject* parent = nullptr);
    // Deactivates a live member of this pool and parks it under the holder, with its template's
    // own local scale back. Anything else (absent, destroyed, already waiting, from another pool or
    // from no pool) is left alone. Pooled objects stuck in it go along with it.
    void Despawn(SceneObject* object);
    // Spawned from this pool and not despawned since.
    bool IsSpawned(const SceneObject* object) const;
    // Makes sure at least `count` instances of the template are waiting. A prewarmed instance
    // behaves as if it were made at its first spawn: it is renewed then (World::Renew), so it
    // takes its place in the frame's order and in contact delivery among the newest objects.
    void Prewarm(const Template& source, int count);

    int SpawnedCount() const { return _spawnedCount; }
    int WaitingCount(std::string_view templateName) const;
    // The object waiting instances are parked under (a child of the manager's object).
    SceneObject* Holder();

private:
    friend class PoolMember;

    struct Bucket {
        std::string TemplateName;
        // Room for every instance made, so a despawn never allocates.
        std::vector<Ref<PoolMember>> Waiting;
        int Made = 0;
    };

    int BucketFor(std::string_view templateName);
    PoolMember* Make(const Template& source, int bucket, Vec2 position, float rotation, SceneObject* parent);
    SceneObject* SpawnImpl(const Template& source, Vec2 position, float rotation, SceneObject* parent,
                           bool autoReturn);
    bool ManagerAlive() const;

    PoolManager& _manager;
    std::string _name;
    Ref<SceneObject> _holder;
    std::vector<Bucket> _buckets;
    int _spawnedCount = 0;
};

} // namespace Engine
