#include "game/combat/gold_item.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/gold_rules.hpp"

#include <memory>

namespace Valdrin::Item {

namespace GameConst = Utilities::GameConst;
using Utilities::GameHelper;

void GoldItem::OnCreate() {
    _body = GetComponent<Engine::RigidBody>();
    if (_body) _body->SetGravityScale(Data::Fight().Rewards.CoinGravityScale);
}

void GoldItem::OnEnabled() {
    _beginMove = false;
    _owed = true;
    Engine::RigidBody* body = _body.Get();
    if (!body) return;
    // A reused coin comes back from a flight with its body switched off and its last velocity.
    body->SetSimulated(true);
    body->SetVelocity({});
    body->SetAngularVelocity(0);
    const float burst = Data::Fight().Rewards.CoinBurst;
    float x = GameHelper::GetRandomFloat(-burst, burst);
    float y = GameHelper::GetRandomFloat(-burst, burst);
    body->AddForce({x, y});
}

void GoldItem::OnDisabled() { _flight.Kill(); }

void GoldItem::OnDestroyed() {
    // Only a coin on its way: one that never reached a wall was never bound for the counter. At
    // the end of the whole run the data may have gone first; a scene load keeps it.
    if (_owed && _beginMove && Manager::GameData::HasInstance()) Pay();
}

void GoldItem::OnCollisionEnter(const Engine::Contact& contact) {
    if (_beginMove || !contact.Other) return;
    Engine::SceneObject* other = &contact.Other->Object();
    if (!other->CompareTag(GameConst::WALL_TAG)) {
        Engine::RigidBody* otherBody = contact.Other->AttachedBody();
        if (!otherBody || !otherBody->Object().CompareTag(GameConst::WALL_TAG)) return;
    }
    _beginMove = true;
    Fly();
}

void GoldItem::Fly() {
    // Real time for the wait and the flight: a paused or slowed fight does not hold the pay.
    // A tween rather than a delayed call, because a stun pauses every delayed call.
    auto from = std::make_shared<Engine::Vec2>();
    auto started = std::make_shared<bool>(false);
    _flight = GetWorld()
                  .GetTweens()
                  .Value(0, 1, _timeMoving,
                         [this, from, started](float t) {
                             if (!*started) {
                                 *started = true;
                                 // Physics lets go of the coin; from here its transform alone moves it.
                                 if (Engine::RigidBody* body = _body.Get()) body->SetSimulated(false);
                                 *from = GetTransform().Position();
                             }
                             GetTransform().SetPosition(Engine::Vec2::Lerp(*from, _targetPosition, t));
                         },
                         Engine::UseOf(*this))
                  .SetDelay(_waitTime)
                  .SetUnscaled()
                  .SetEase(Engine::Ease::Linear)
                  .OnComplete([this] { Arrive(); });
}

void GoldItem::Arrive() {
    Pay();
    Manager::Factory::Instance().DestroyItem(&Object(), GameConst::EFFECT_POOL);
}

void GoldItem::Pay() {
    _owed = false;
    Manager::GoldRules::Grant(_value);
}

} // namespace Valdrin::Item
