/*
 * Turns the blade's trigger contacts into at most one hit for each time it is armed.
 * SwordmanController arms it through CanAttack and the collider; the first accepted contact clears
 * CanAttack and raises _struck, which the controller reports when the swing ends. SetControl has
 * to come first, because contacts are ignored while there is no living role.
 */
#include "game/enemies/swordman_attack.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/interfaces.hpp"
#include "game/combat/player_role.hpp"
#include "game/enemies/swordman_controller.hpp"
#include "game/enemies/swordman_role.hpp"
#include "game/foundation/content_ids.hpp"
#include "game/progression/config_tables.hpp"

namespace Valdrin::Control {

void SwordmanAttack::SetControl(SwordmanController* control) {
    _control = control;
    // The role is copied once, so the controller must have found its own before this call.
    _role = control ? control->GetRole() : nullptr;
}

void SwordmanAttack::SetColliderStatus(bool enable) {
    if (_collider) _collider->SetEnabled(enable);
}

void SwordmanAttack::OnFirstFrame() {
    auto& rows = EnemyWeaponConfigSheet::GetDictionary();
    // Without a row for the blade the damage stays 0.
    if (auto row = rows.find(Content::ENEMY_WEAPON_BLADE); row != rows.end()) _damage = row->second.damage;
}

void SwordmanAttack::OnTriggerEnter(const Engine::Contact& contact) {
    if (!CanAttack || !_role || !_role->IsAlive() || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    // The blade sweeps through its own arm and past the other enemies; none of them may use up
    // the swing's one hit.
    if (other.GetComponentInParent<Role::EnemyRole>()) return;
    // The swing is spent before the target is examined, so a raised shield or an object that takes
    // no damage uses it up too.
    CanAttack = false;
    _struck = true;
    if (auto* target = other.GetComponentInParent<Interface::ICanTakeDamage>()) {
        Role::PlayerRole* player = Role::Player::Role();
        const bool shielded =
            player && dynamic_cast<Role::PlayerRole*>(target) == player && player->IsShieldUp();
        if (!shielded) {
            if (Engine::Trace::On()) {
                const auto* struck = other.GetComponentInParent<Role::BaseRole>();
                Engine::Trace::Emit("hit", {{"target", struck ? struck->Object().Name() : other.Name()},
                                            {"part", "Blade"},
                                            {"rate", 1},
                                            {"damage", _damage},
                                            {"by", "enemy"}});
            }
            // TakeDamage gets a null first argument, so the player is told separately, and
            // beforehand, who struck.
            if (player && dynamic_cast<Role::PlayerRole*>(target) == player)
                player->NoteBlowFrom(Object().GetComponentInParent<Role::BaseRole>());
            target->TakeDamage(nullptr, _damage, 1);
        }
    }
    // The push is outside the shield test, so a shielded hit still shoves the struck object if
    // that object itself takes force.
    if (auto* forceTaker = other.GetComponent<Interface::ICanTakeForce>())
        forceTaker->TakeForce(&Object(), _body ? _body->Velocity() : Engine::Vec2{}, PUSH_FORCE);
}

} // namespace Valdrin::Control
