/*
 * Carries a pickup through one trip, from drifting around its spawn point to its return to the
 * pool. Enabling it resets the state and starts the drift; a weapon's touch leads through Collect
 * to a short growth, a flight to the target and Arrive. _triggered lets a trip be collected once,
 * and the drift has to stop before the flight because both write the position.
 */
#include "game/combat/power_up_item.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/play_field.hpp"
#include "game/progression/power_up_data.hpp"

#include <algorithm>

namespace Valdrin::Item {

namespace GameConst = Utilities::GameConst;

// Undoes what the last trip left on a reused object: Collect ends with a scale of 2 and _triggered
// set. The position at this moment becomes the centre of the drift.
void PowerUpItem::OnEnabled() {
    GetTransform().SetLocalScale({1, 1});
    _triggered = false;
    _spawnPosition = GetTransform().Position();
    _moveHorizontal = Utilities::GameHelper::GetRandomInteger(0, 100, false) < 50;
    Drift();
}

// A half leg runs from the centre to one end, then a full leg swings between both ends. With a
// range of 3, 1.2 seconds per way and a spawn at x = 0, it goes from 0 to -1.5 in 0.6 seconds,
// then between -1.5 and 1.5 in 1.2 seconds each way, at the same speed. The right and top ends are
// held one unit inside the visible edge.
void PowerUpItem::Drift() {
    const float half = _moveRange / 2;
    if (_moveHorizontal) {
        const float x = _spawnPosition.x;
        const float right = std::min(x + half, Utilities::PlayField::VisibleWidth / 2 - 1);
        Leg(x, x - half, _timeMovePerSingleWay / 2, false);
        _drift.OnComplete([this, x, half, right] { Leg(x - half, right, _timeMovePerSingleWay, true); });
    } else {
        const float y = _spawnPosition.y;
        const float top = std::min(y + half, Utilities::PlayField::VisibleHeight / 2 - 1);
        Leg(y, top, _timeMovePerSingleWay / 2, false);
        _drift.OnComplete([this, y, half, top] { Leg(top, y - half, _timeMovePerSingleWay, true); });
    }
}

// Writes just the axis of the drift and keeps the other as it stands. The handle is replaced on
// each leg, so Collect kills whichever leg is running.
void PowerUpItem::Leg(float from, float to, float seconds, bool forever) {
    _drift = GetWorld()
                 .GetTweens()
                 .Value(
                     from, to, seconds,
                     [this](float v) {
                         Engine::Vec2 p = GetTransform().Position();
                         (_moveHorizontal ? p.x : p.y) = v;
                         GetTransform().SetPosition(p);
                     },
                     Engine::UseOf(*this))
                 .SetEase(Engine::Ease::Linear);
    if (forever) _drift.SetLoops(-1, Engine::LoopType::Yoyo);
}

void PowerUpItem::OnTriggerEnter(const Engine::Contact& contact) {
    if (_triggered || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    Engine::RigidBody* body = contact.Other->AttachedBody();
    // The tag may sit on the collider's own object or on the object of its body. The body's object
    // is the one given back to the pool, so the whole weapon goes and not just the part that
    // touched.
    Engine::SceneObject* weapon = body ? &body->Object() : &other;
    if (!other.CompareTag(GameConst::WEAPON_TAG) && !weapon->CompareTag(GameConst::WEAPON_TAG)) return;
    Manager::Factory::Instance().DestroyItem(weapon, GameConst::WEAPON_POOL);
    Collect();
}

void PowerUpItem::Collect() {
    if (_triggered) return;
    _triggered = true;
    _drift.Kill();
    auto& tweens = GetWorld().GetTweens();
    Engine::Transform& t = GetTransform();
    tweens.Value(1, 2, GROW_SECONDS, [&t](float s) { t.SetLocalScale({s, s}); }, Engine::UseOf(*this));
    const Engine::Vec2 target = _targetPosition;
    const float seconds = _timeMoving;
    // The delay of 0.55 seconds outlasts the growth of 0.5, so the pickup is at full size before
    // it leaves. The flight itself runs on unscaled time.
    GetWorld().GetScheduler().After(
        FLY_DELAY,
        [this, target, seconds] {
            const Engine::Vec2 from = GetTransform().Position();
            GetWorld()
                .GetTweens()
                .Value(
                    0, 1, seconds, [this, from, target](float k) { GetTransform().SetPosition(Engine::Vec2::Lerp(from, target, k)); },
                    Engine::UseOf(*this))
                .SetUnscaled()
                .SetEase(Engine::Ease::Linear)
                .OnComplete([this] { Arrive(); });
        },
        Engine::UseOf(*this));
}

// The use is added on arrival, not at the touch.
void PowerUpItem::Arrive() {
    Data::PowerUpData::Instance().AddPowerUpAt(_id, 1);
    Manager::Factory::Instance().DestroyItem(&Object(), GameConst::EFFECT_POOL);
}

} // namespace Valdrin::Item
