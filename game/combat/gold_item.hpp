#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/tween.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Engine {
class RigidBody;
}

namespace Valdrin::Item {

// A coin: bursts out when taken from its pool, falls, and once it has touched a wall flies to
// the gold counter, where it pays its value and goes back to "EffectPool".
class GoldItem : public Engine::Component {
public:
    int _value = 1;
    float _timeMoving = Data::Fight().Rewards.CoinFlight; // s, real time
    float _waitTime =
        Data::Fight().Rewards.CoinRest; // s, real time, from the first wall contact to the flight

    void SetTarget(Engine::Vec2 position) { _targetPosition = position; }
    // The first wall contact happened: the flight is started or under way.
    bool BeganMoving() const { return _beginMove; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnCollisionEnter(const Engine::Contact& contact) override;

private:
    void Fly();
    void Arrive();
    void Pay();

    Engine::Vec2 _targetPosition;
    Engine::Ref<Engine::RigidBody> _body;
    bool _beginMove = false;
    bool _owed = false; // taken from its pool and not paid yet
    Engine::TweenHandle _flight;
};

} // namespace Valdrin::Item
