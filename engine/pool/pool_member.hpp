#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

#include <string>
#include <vector>

namespace Engine {

class Pool;
class PoolManager;
class ParticleBurst;

// Marks an object a pool made. Added by the pool to every instance it creates; game code only
// reads it.
class PoolMember final : public Component {
public:
    const std::string& PoolName() const { return _poolName; }
    const std::string& TemplateName() const { return _templateName; }
    // The pool that made the object, while its manager lives; null once the manager is gone.
    Pool* Owner() const;

protected:
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    friend class Pool;
    friend class PoolManager;

    void CollectBursts();

    Ref<PoolManager> _manager;
    Pool* _pool = nullptr; // read only while _manager is live: the manager owns the pool
    std::string _poolName;
    std::string _templateName;
    int _bucket = 0;
    Vec2 _authoredScale{1, 1};
    bool _spawned = false;
    // Made by Prewarm and not spawned yet: its first spawn renews its place in the world first.
    bool _prewarmed = false;
    // Spawned as a particle effect: goes back by itself once its bursts are spent.
    bool _autoReturn = false;
    bool _burstsCollected = false;
    std::vector<Ref<ParticleBurst>> _bursts;
};

} // namespace Engine
