#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/tween.hpp"
#include "game/foundation/enums.hpp"
#include "game/progression/fight_tunables.hpp"

#include <vector>

namespace Engine {
class RigidBody;
class Collider;
class ShapeRenderer;
} // namespace Engine

namespace Valdrin::Role {
class BaseRole;
}

namespace Valdrin::Weapon {

// Everything that flies in a fight: a pooled object with a dynamic body, a trigger collider and
// this component. Launched with SetOwner then SetForce; after striking it sticks or tumbles
// away, and with an existing time it fades out and goes back to its pool.
class BaseWeapon : public Engine::Component {
public:
    int id = 0;
    int damage = 0;
    Utilities::WeaponAiming aiming = Utilities::WeaponAiming::Left2Right;
    Engine::Ref<Role::BaseRole> owner;
    Engine::Ref<Engine::RigidBody> Body;
    Engine::Ref<Engine::Collider> Collider;
    Engine::Ref<Engine::SceneObject> Trail;
    bool haveExistingTime = false;
    float timeExisting = 1;
    // The weapon's picture: every shape under the weapon, faded together.
    std::vector<Engine::Ref<Engine::ShapeRenderer>> art;
    static constexpr std::size_t MOST_HIT_EFFECTS = 4;
    std::vector<Engine::Ref<Engine::SceneObject>> ListEfxHit;

    bool Hit() const { return _hit; }
    virtual void SetOwner(Role::BaseRole* role);
    bool CheckOwner(const Role::BaseRole* roleToCheck) const;
    bool OwnerIsPlayer() const;
    virtual void SetForce(float force);
    // Restarts the fade, delay included, when the weapon has an existing time.
    virtual void SelfDestroy();
    // The weapon's special effect, run on the fighter it struck.
    virtual void TakingIntrinsic(Role::BaseRole& /*takenRole*/) {}
    // A fireball's collider deflects spears without a sound.
    virtual bool IsFireball() const { return false; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void SetHitAndNormalize();
    // The player's weapon knocked aside by an enemy's `by`.
    void Clash(const BaseWeapon& by);
    void SetArtOpacity(float opacity);
    // The strike rules every thrown or shot weapon shares, once the contact is known not to be
    // its own thrower's: hides the trail; is deflected by the bubble and by other weapons; or
    // sticks in what it struck and, while its owner lives, deals damage by the struck part.
    // Returns true when the weapon stuck in a living owner's target and still exists, so the
    // caller's own after-hit rules (force, effects) apply; `impact` is the velocity at impact.
    bool StrikeAndStick(Engine::SceneObject& other, Engine::Vec2& impact);

    bool _hit = false;
    int _currentLevel = 0;
    Engine::Vec2 _aimingSide{1, 0};
    float _timeSelfDestroy = Data::Fight().Weapons.SelfDestroy;
    Engine::TweenHandle _tweener;
    float _artOriginOpacity = 1;
};

} // namespace Valdrin::Weapon
