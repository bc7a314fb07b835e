/*
 * Handles the one trigger contact that uses up a healing pickup. It finds out whether a weapon
 * touched it, heals a living player if the weapon is the player's, and returns both weapon and
 * pickup to the weapon pool. Contact with anything else returns just the pickup.
 */
#include "game/combat/healing_item.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Item {

namespace GameConst = Utilities::GameConst;

void HealingItem::OnTriggerEnter(const Engine::Contact& contact) {
    if (_used || !contact.Other) return;
    _used = true;
    auto& factory = Manager::Factory::Instance();

    Engine::SceneObject& other = contact.Other->Object();
    Engine::RigidBody* otherBody = contact.Other->AttachedBody();
    // The collider may sit on a child of the weapon, so the tag is looked for both on it and on
    // the object that carries the body.
    Engine::SceneObject* weaponObject = otherBody ? &otherBody->Object() : &other;
    const bool isWeapon = other.CompareTag(GameConst::WEAPON_TAG) || weaponObject->CompareTag(GameConst::WEAPON_TAG);
    if (isWeapon) {
        Weapon::BaseWeapon* weapon = other.GetComponentInParent<Weapon::BaseWeapon>();
        Role::PlayerRole* player = Role::Player::Role();
        // An enemy's weapon, or one landing after the player has died, is still spent but heals
        // nothing.
        const bool healed = weapon && weapon->OwnerIsPlayer() && player && player->IsAlive();
        if (healed) player->Recovery(_hpToGain);
        if (Engine::Trace::On()) Engine::Trace::Emit("pickup", {{"kind", "healing"}, {"healed", healed ? _hpToGain : 0}});
        // The weapon is spent on the pickup. Left alone it would stick in it and vanish with it,
        // still counted as out of its pool.
        factory.DestroyItem(weapon ? &weapon->Object() : weaponObject, GameConst::WEAPON_POOL);
    }
    factory.DestroyItem(&Object(), GameConst::WEAPON_POOL);
}

} // namespace Valdrin::Item
