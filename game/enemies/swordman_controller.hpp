#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/scheduler.hpp"

namespace Valdrin::Role {
class SwordmanRole;
}

namespace Valdrin::Control {

class SwordmanAttack;

// The swordman's walk and rhythm: from where it was spawned it walks for five seconds to three
// units right of the player, then its animations swing the sword in a loop while the player
// lives. The walk is a function of the time since the first frame, so a walk held by the
// player's death picks up where the uninterrupted one would be.
class SwordmanController : public Engine::Component {
public:
    static constexpr const char* WALK_STATE = "walk";
    static constexpr const char* ATTACK_STATE = "attack";
    static constexpr const char* HIT_STATE = "hit";

    Engine::Ref<SwordmanAttack> attackComp;
    // m below where it was spawned that it walks (the ground under the player's stone).
    float WalkDrop = 0;

    Role::SwordmanRole* GetRole() const { return _swordman.Get(); }
    // Called by the standing animation: starts a swing unless the player is dead or the walk
    // has not ended.
    void StartAttack();
    // Switches the blade on for a swing or off after it.
    void SetAttack(bool enable);
    void OnPlayerDie();
    void OnPlayerRespawn();

    bool IsWalking() const { return !_arrived; }
    // A blow is under way: from its start to its end or until it is cut short.
    bool IsSwinging() const { return _swinging; }
    float FinalPositionX() const { return _finalPositionX; }
    float WalkProgress() const { return _temp; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool Alive() const;
    void Walk();

    Engine::Ref<Role::SwordmanRole> _swordman;
    Engine::Ref<Engine::SceneObject> _target;
    Engine::Vec2 _currentPosition;
    float _startPositionX = 0;
    float _finalPositionX = 0;
    double _movingTime = 0;
    bool _stopMove = false;
    bool _isPlayerDie = false;
    bool _arrived = false;
    bool _started = false;
    bool _swinging = false;
    float _temp = 0;
    Engine::CallHandle _pendingCall;
};

} // namespace Valdrin::Control
