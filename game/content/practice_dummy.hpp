#pragma once

#include "engine/core/world.hpp"
#include "game/combat/base_role.hpp"

namespace Valdrin::Content {

// A plain fighter that stands on the right and takes hits, for the arena to have a target
// while it has no enemy waves.
class PracticeDummy : public Role::BaseRole {
public:
    // Stands a few blows of the strongest spear, so a weapon's power shows before it falls.
    int StartHp = 400;

    void LoadConfiguration() override { SetMaxHp(StartHp); }
    void Attack(float) override {}
    void ReleaseWeapon() override {}
    void TakeDamage(Weapon::BaseWeapon* weapon, int baseDamage, float rate) override;
};

// Puts a new dummy on its stand a moment after the last one was cleared away.
class DummyKeeper : public Engine::Component {
public:
    Engine::Template Dummy;
    Engine::Vec2 Spot;
    float Delay = 1.0f;

protected:
    void OnFrame() override;

private:
    Engine::Ref<Engine::SceneObject> _current;
    bool _pending = false;
    bool _first = true;
};

} // namespace Valdrin::Content
