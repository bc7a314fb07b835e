#pragma once

#include "game/combat/base_role.hpp"
#include "game/foundation/enums.hpp"

namespace Valdrin::Item {
class Helmet;
class Shield;
} // namespace Valdrin::Item

namespace Valdrin::Role {

// The base of every enemy kind and of the bosses: identity (table row, kind, boss flag), an
// optional helmet and shield, and the enemy side of the damage rules: hit reactions, headshot
// and kill counting, gold, the headshot decapitation and the death report to the director.
class EnemyRole : public BaseRole {
public:
    int id = 0;
    Utilities::CommonEnemyType type = Utilities::CommonEnemyType::Archer;
    bool IsBoss = false;
    // Empty, or pre-placed on a boss template.
    Engine::Ref<Item::Helmet> _helmet;
    Engine::Ref<Item::Shield> _shield;
    Engine::Ref<Engine::SceneObject> HelmetTrans;
    Engine::Ref<Engine::SceneObject> ShieldTrans;
    int ChanceToHelmet = 0;
    int ChanceToShield = 0;
    bool _useSpecificWeapon = false;
    int _weaponId = 0;

    void LoadConfiguration() override {}
    void Attack(float /*force*/) override {}
    void ReleaseWeapon() override {}
    void TakeDamage(Weapon::BaseWeapon* weapon, int baseDamage, float rate) override;

    void AddStuff();
    void SetHelmet(Item::Helmet* helmet);
    void SetShield(Item::Shield* shield);
    Item::Helmet* GetHelmet() const { return _helmet.Get(); }
    Item::Shield* GetShield() const { return _shield.Get(); }
    // Coins this enemy's death asked for (0 while alive or when nobody paid).
    int GoldDropped() const { return _goldDropped; }

protected:
    // Kinds that override it must call it.
    void OnFirstFrame() override;
    void ReportExplosionDeath() override;

private:
    void CountBossDeath();
    void ReportDeath();
    void SpawnGold(int value);

    bool _killedByPlayer = false;
    bool _killedByHead = false;
    int _goldDropped = 0;
};

} // namespace Valdrin::Role
