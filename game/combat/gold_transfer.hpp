#pragma once

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace Valdrin::Utilities {

// Spawns the coins a kill pays and knows where the gold counter sits in the world. The gameplay
// scene places one; an enemy's death finds it through Instance().
class GoldTransfer : public Engine::Component {
public:
    // The live transfer, or null when the scene has none.
    static GoldTransfer* Instance() { return _instance.Get(); }

    Engine::Template goldPrefab;
    // The gold counter's anchor: an object whose position is in screen pixels.
    Engine::Ref<Engine::SceneObject> target;

    // `value` coins from "EffectPool" at `position`, each told where the counter is.
    void SpawnGold(Engine::Vec2 position, int value);
    Engine::Vec2 TargetPosition() const { return _targetPosition; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    // The anchor through the game camera; false (and the old position kept) without an anchor
    // or a camera.
    bool RefreshTarget();

    static inline Engine::Ref<GoldTransfer> _instance;
    Engine::Vec2 _targetPosition;
};

} // namespace Valdrin::Utilities
