/*
 * Turns the buttons' screen points into world positions once, then spawns pooled pickups and gives
 * each its place to fly to. Spawn depends on OnFirstFrame: until that has run the position list is
 * empty and any index is turned down.
 */
#include "game/combat/power_up_transfer.hpp"

#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/camera.hpp"
#include "game/combat/power_up_item.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/play_field.hpp"

namespace Valdrin::Utilities {

void PowerUpTransfer::OnFirstFrame() {
    Engine::Camera* cam = PlayField::FittedCamera.Get();
    if (!cam) cam = Engine::Camera::Main();
    _targetPositions.clear();
    // One position is stored per prefab, so Spawn's check against this list also guards its access
    // to the prefabs. With four prefabs and two targets, indices 2 and 3 get defaultTarget.
    // Without a camera the pixel values are kept unconverted.
    for (size_t i = 0; i < listPowerUpPrefab.size(); ++i) {
        const Engine::Vec2 screen = i < targets.size() ? targets[i] : defaultTarget;
        _targetPositions.push_back(cam ? cam->ScreenToWorld(screen) : screen);
    }
}

Engine::SceneObject* PowerUpTransfer::Spawn(int index, Engine::Vec2 position, int value) {
    if (index < 0 || index >= static_cast<int>(_targetPositions.size())) {
        Logger::ExtendLog::LogWarning("Index is out of bound");
        return nullptr;
    }
    if (value <= 0) {
        Logger::ExtendLog::LogWarning("Number of Power-up to spawn is negative");
        return nullptr;
    }
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    if (!pools) return nullptr;
    Engine::Pool& pool = pools->Get(GameConst::EFFECT_POOL);
    Engine::SceneObject* pickup = nullptr;
    for (int i = 0; i < value; ++i) {
        pickup = pool.Spawn(listPowerUpPrefab[static_cast<size_t>(index)], position, 0);
        // A failed spawn ends the call with null, but pickups made earlier in the loop stay in the
        // arena.
        if (!pickup) return nullptr;
        if (auto* item = pickup->GetComponent<Item::PowerUpItem>()) item->SetTarget(_targetPositions[static_cast<size_t>(index)]);
    }
    return pickup;
}

} // namespace Valdrin::Utilities
