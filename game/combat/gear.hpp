#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/combat/interfaces.hpp"

#include <vector>

namespace Engine {
class RigidBody;
class ShapeRenderer;
} // namespace Engine
namespace Valdrin::Role {
class BaseRole;
class CharacterPart;
} // namespace Valdrin::Role

namespace Valdrin::Item {

// What helmets and shields share: a number of hits they absorb before breaking off and falling
// away as a loose body. Pooled and shared by the player and the enemies, so a wearer must ask
// IsWornBy before acting on gear it once had: the pool may have handed it to someone else.
class Gear : public Engine::Component, public Interface::ICanTakeForce {
public:
    std::vector<Engine::Ref<Engine::ShapeRenderer>> render;

    void SetConfigure(int numberOfHitCount, Role::BaseRole* owner);
    void TakeForce(Engine::SceneObject* taker, Engine::Vec2 direction, Engine::Vec2 force) override;
    void Hit(Engine::Vec2 direct);
    // Stays where it is and no longer breaks off (kept on a dead wearer).
    void Disable() { _lonely = true; }
    bool Lonely() const { return _lonely; }
    bool StandStill() const { return _hitCount > 0; }
    int HitCount() const { return _hitCount; }
    // Still on this wearer: neither broken off nor handed to another fighter since.
    bool IsWornBy(const Role::BaseRole* role) const;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;
    void Mirror(bool flip);
    virtual void OnConfigured() {}
    virtual void OnBreak() {}
    virtual const char* Name() const = 0;

    int _hitCount = 0;
    Engine::Ref<Role::BaseRole> _owner;
    Engine::Ref<Engine::RigidBody> _body;
    bool _lonely = false;
    bool _broken = false;
};

class Helmet : public Gear {
public:
    void SetHeadPart(Role::CharacterPart* part);
    void SetOriginPosition(bool includeFlipArt);

protected:
    void OnConfigured() override;
    void OnBreak() override;
    const char* Name() const override { return "Helmet"; }

private:
    Engine::Ref<Role::CharacterPart> _headPart;
};

class Shield : public Gear {
public:
    void SetOriginPosition(float rotation, bool includeFlipArt);

protected:
    const char* Name() const override { return "Shield"; }
};

} // namespace Valdrin::Item
