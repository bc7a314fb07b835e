#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Valdrin::Role {
class Spawner;
}

namespace Valdrin::Manager {

// What follows a level's end until the gameplay screen's panels take it over: a dead player
// is replaced and the level replayed from its first enemy; a dead boss raises the level and the
// next one starts.
class LevelFlow : public Engine::Component {
public:
    Engine::Ref<Role::Spawner> spawner;
    float RestartDelay = 2;
    float LevelUpDelay = 1;
    float NextLevelDelay = 2;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace Valdrin::Manager
