#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/world.hpp"
#include "engine/timing/scheduler.hpp"

namespace Valdrin::Manager {

struct PickupPlan;

// Places the fight's pickups as content: at each level's start it takes back what the last level
// left unstruck, and when the plan (pickups.json) gives this level one, places it after the plan's
// delay, traced as `place` {kind, id}. Power-up orbs come through the power-up transfer (they
// fly to the bar when struck); a healing pickup comes from the weapon pool.
class PickupPlacer : public Engine::Component {
public:
    Engine::Template HealingPrefab;

    // The pickup placed this level and not yet struck, or null.
    Engine::SceneObject* Placed() const { return _placed.Get(); }

protected:
    void OnFirstFrame() override;

private:
    void OnLevelStart(int level);
    void Place(int level);
    void TakeBack();

    Engine::Ref<Engine::SceneObject> _placed;
    Engine::CallHandle _call;
};

} // namespace Valdrin::Manager
