#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/scheduler.hpp"
#include "game/progression/fight_tunables.hpp"

#include <functional>

namespace Valdrin::Role {
class BaseRole;
}

namespace Valdrin::Misc {

// Lets a fighter vanish in a flash and reappear elsewhere (the wizard dodges this way).
class Flicker : public Engine::Component {
public:
    // Where the fighter reappears, when set. Otherwise an enemy takes a new seat from the level
    // director and any other fighter comes back where it vanished.
    std::function<Engine::Vec2(Role::BaseRole&)> RandomPosition;

    void SetRoleChance(Role::BaseRole* role, int chance);
    // One attempt: succeeds unless a draw from 0 to 99 is above the chance.
    void Flick();
    bool IsHiding() const { return static_cast<bool>(_end); }

    float _timeHiding = Data::Fight().Enemies.VanishTime;
    int _chance = 100;

private:
    void EndFlicker();
    Engine::Vec2 NewPosition(Role::BaseRole& role);

    Engine::Ref<Role::BaseRole> _role;
    Engine::CallHandle _end;
};

} // namespace Valdrin::Misc
