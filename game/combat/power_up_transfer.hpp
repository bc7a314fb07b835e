#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"

#include <vector>

namespace Valdrin::Utilities {

// Makes power-up pickups that fly to their buttons. Its instance is a handle of this scene's
// transfer: it reads empty once the scene is gone, never a dangling object of an old one.
class PowerUpTransfer : public Engine::Component {
public:
    // Pickup template per power-up index.
    std::vector<Engine::Template> listPowerUpPrefab;
    // Screen points (pixels) each index's pickups fly to; defaultTarget for the others.
    std::vector<Engine::Vec2> targets;
    Engine::Vec2 defaultTarget;

    static PowerUpTransfer* Instance() { return _instance.Get(); }
    // `value` pickups of power-up `index` at `position`; the last one made, or null.
    Engine::SceneObject* Spawn(int index, Engine::Vec2 position, int value);

protected:
    void OnCreate() override { _instance.Reset(this); }
    void OnFirstFrame() override;

private:
    std::vector<Engine::Vec2> _targetPositions;
    static inline Engine::Ref<PowerUpTransfer> _instance;
};

} // namespace Valdrin::Utilities
