/*
 * Turns a gold amount into coins that know where to fly. SpawnGold works out the world position
 * behind the counter's screen anchor, plays one sound for the whole payout, then spawns the coins
 * and hands each GoldItem that position. The first frame resolves the position once as well, so
 * TargetPosition can be read before any payout.
 */
#include "game/combat/gold_transfer.hpp"

#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/camera.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/gold_item.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/play_field.hpp"

#include <sstream>

namespace Valdrin::Utilities {

void GoldTransfer::OnCreate() { _instance.Reset(this); }

void GoldTransfer::OnFirstFrame() {
    if (!RefreshTarget()) return;
    if (Logger::ExtendLog::Enabled()) {
        std::ostringstream text;
        text << "Target position is: (" << _targetPosition.x << ", " << _targetPosition.y << ", 0)";
        Logger::ExtendLog::Log(text.str());
    }
}

void GoldTransfer::OnDestroyed() {
    // A handle to a destroyed transfer already reads empty; a newer live one stays.
    if (!_instance) _instance.Reset();
}

bool GoldTransfer::RefreshTarget() {
    Engine::SceneObject* anchor = target.Get();
    if (!anchor) return false;
    // The fitted game camera comes first, and the main camera stands in when there is none.
    Engine::Camera* cam = PlayField::FittedCamera.Get();
    if (!cam) cam = Engine::Camera::Main();
    if (!cam) return false;
    _targetPosition = cam->ScreenToWorld(anchor->GetTransform().Position());
    return true;
}

void GoldTransfer::SpawnGold(Engine::Vec2 position, int value) {
    // Zero is turned away here too, so the coin sound does not play for an empty payout.
    if (value <= 0) {
        Logger::ExtendLog::LogWarning("Number of Gold to spawn is negative");
        return;
    }
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    if (!pools || !goldPrefab.Build) return;
    // The window may have changed shape since the first frame, and the counter with it.
    RefreshTarget();
    Role::FightEvents::OnSound.Invoke(GameplayAudioType::CoinsOut);
    Engine::Pool& pool = pools->Get(GameConst::EFFECT_POOL);
    // One coin per unit of value: 5 gives five coins. If a spawn fails the loop ends, and the
    // coins already out keep their target.
    for (int i = 0; i < value; ++i) {
        Engine::SceneObject* coin = pool.Spawn(goldPrefab, position, 0);
        if (!coin) return;
        if (auto* item = coin->GetComponent<Item::GoldItem>()) item->SetTarget(_targetPosition);
    }
}

} // namespace Valdrin::Utilities
