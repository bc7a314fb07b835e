#pragma once

#include "engine/core/event.hpp"
#include "game/combat/base_role.hpp"
#include "game/progression/fight_tunables.hpp"

#include <string>

namespace Valdrin::Control {
class LineController;
}

namespace Valdrin::Role {

class PlayerEquipment;

// The player's fighter: throws the equipped weapon at the release moment of its attack, wears
// the equipped helmet and shield, starts behind a short protection bubble, and announces its
// death and its reappearance.
class PlayerRole : public BaseRole {
public:
    float _startMinAngle = -40;
    float _startMaxAngle = 60;
    Engine::Ref<Engine::SceneObject> UpperBodyTrans;
    Engine::Ref<Control::LineController> Line;
    float _defaultTimeProtectionExist = Data::Fight().Weapons.PlayerBubbleTime;
    Engine::Ref<Engine::SceneObject> _protection;
    // Where the bubble's centre sits relative to the fighter's feet.
    Engine::Vec2 BubbleOffset{0, 2.6f};

    static inline Engine::Event<> OnPlayerDie;
    static inline Engine::Event<> OnPlayerRespawn;
    // The player's weapon left the hand.
    static inline Engine::Event<> OnPlayerThrow;

    void LoadConfiguration() override {}
    void Attack(float force) override;
    // Called by the attack animation at its release moment.
    void DelayAttack();
    void HideTempWeapon();
    void ShowTempWeapon();
    void SetUpperBodyAngle(float angle) override;
    void SetStartAngle();
    void ReleaseWeapon() override;
    void PrepareOnNext();
    void ResetEquipmentIndex();
    bool IsFullHp() const { return Hp == MaxHp; }
    void Immortal() { IsInvulnerable = true; }
    bool IsShieldUp() const;
    void CreateProtection(float timeExist);
    void TakeDamage(Weapon::BaseWeapon* weapon, int baseDamage, float rate) override;
    PlayerEquipment* Equipment() const { return _equipment.Get(); }
    float PendingForce() const { return _force; }
    // Between an attack and its release moment; a new attack waits until it is over.
    bool AttackPending() const { return _attackPending; }
    // Who struck the player last: what the lose panel names. A fighter gone since is still told.
    struct Blow {
        int Kind = -1; // a CommonEnemyType; -1 when nothing struck yet
        std::string Boss; // the boss's name when a boss struck
    };
    const Blow& LastBlow() const { return _lastBlow; }
    void NoteBlowFrom(const BaseRole* attacker);
    // From the boss's death until the next level (or a restart) no new throw is taken.
    bool FightWon() const { return _fightWon; }

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void OnDisabled() override;
    Engine::Routine DeathDelay() override;
    void ReportExplosionDeath() override;

private:
    Engine::Routine DelayEquip();
    void ReportDeath();

    Engine::Ref<PlayerEquipment> _equipment;
    float _force = 0;
    bool _attackPending = false;
    bool _fightWon = false;
    Blow _lastBlow;
};

// Finds the current player object by its tag and caches it. Every reader must test for absence:
// the body may have been removed.
struct Player {
    static Engine::SceneObject* GameObj();
    static PlayerRole* Role();
    static Engine::Transform* Trans();
    static void Reset();
    static void Update();

private:
    static inline Engine::Ref<Engine::SceneObject> _gameObject;
    static inline Engine::Ref<PlayerRole> _role;
};

} // namespace Valdrin::Role
