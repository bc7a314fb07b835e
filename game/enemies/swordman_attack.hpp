#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class Collider;
class RigidBody;
} // namespace Engine

namespace Valdrin::Role {
class SwordmanRole;
}

namespace Valdrin::Control {

class SwordmanController;

// The sword's trigger: while a swing is live it hurts the first fighter it meets, once, and
// pushes the part it struck. Enemies, its own wielder among them, are passed through.
class SwordmanAttack : public Engine::Component {
public:
    // The push given to the struck part, towards the player's side.
    static constexpr Engine::Vec2 PUSH_FORCE{-100, 0};

    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::RigidBody> _body;

    bool CanAttack = false;

    void SetControl(SwordmanController* control);
    void SetColliderStatus(bool enable);
    int Damage() const { return _damage; }
    // The swing under way dealt its hit.
    bool Struck() const { return _struck; }
    void ClearStruck() { _struck = false; }

protected:
    void OnFirstFrame() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    Engine::Ref<SwordmanController> _control;
    Engine::Ref<Role::SwordmanRole> _role;
    int _damage = 0;
    bool _struck = false;
};

} // namespace Valdrin::Control
