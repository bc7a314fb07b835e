#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/timing/tween.hpp"

namespace Valdrin::Item {

// A power-up floating in the arena: it drifts to and fro until a spear touches it, then grows,
// flies to its place on the bar and adds one use. Pooled ("EffectPool"): every tween and call
// of a trip belongs to that trip, so a pickup taken out again never flies on for an old one.
class PowerUpItem : public Engine::Component {
public:
    static constexpr float GROW_SECONDS = 0.5f;
    static constexpr float FLY_DELAY = 0.55f;

    int _id = 0;
    float _moveRange = 3;
    float _timeMovePerSingleWay = 1.2f;
    float _timeMoving = 0.5f;

    void SetTarget(Engine::Vec2 target) { _targetPosition = target; }
    // What a spear's touch does (once per trip).
    void Collect();
    bool Triggered() const { return _triggered; }

protected:
    void OnEnabled() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    void Drift();
    void Leg(float from, float to, float seconds, bool forever);
    void Arrive();

    Engine::Vec2 _spawnPosition;
    Engine::Vec2 _targetPosition;
    bool _moveHorizontal = true;
    bool _triggered = false;
    Engine::TweenHandle _drift;
};

} // namespace Valdrin::Item
