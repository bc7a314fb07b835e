#pragma once

#include "engine/core/component.hpp"
#include "engine/timing/routine.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Role {
class BaseRole;
}
namespace Valdrin::Interface {
class ICanGetStunned;
}

namespace Valdrin::Misc {

// A stun held by the stunned fighter itself, so its end always comes: after its time, or when
// the fighter goes away, whatever became of the weapon that caused it. Shows the stun mark over
// the fighter and, when the fighter has a stun receiver, stuns and releases it once each.
class StunEffect : public Engine::Component {
public:
    // Stuns `target` for `seconds`; a fighter already stunned is held `seconds` from now instead.
    static void Stun(Role::BaseRole& target, float seconds);
    bool Holding() const { return _holding; }

protected:
    void OnDisabled() override { Release(); }

private:
    Engine::Routine Hold(float seconds);
    void Release();

    Engine::Ref<Engine::Component> _receiverComponent;
    Interface::ICanGetStunned* _receiver = nullptr; // read only while _receiverComponent is live
    Engine::Ref<Engine::SceneObject> _mark;
    Engine::RoutineId _hold;
    bool _holding = false;
};

// Turns the stun mark's stars over the fighter's head.
class StunMarkSpin : public Engine::Component {
public:
    float DegreesPerSecond = Data::Fight().Weapons.StunSpin;

protected:
    void OnFrame() override;
};

} // namespace Valdrin::Misc
