/*
 * Decides what sets a thrown bomb off, then deals its damage and push. A contact that passes the
 * filters in OnTriggerEnter reaches Explode, which plays the effects, runs Blast if the burst is
 * harmful and the thrower is alive, and hands the bomb back to its pool. _hit is the latch shared
 * by contact and burst: while it is set, further contacts and calls return at once.
 */
#include "game/enemies/bomb.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/foundation/game_names.hpp"

#include <algorithm>

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;

void BombWeapon::OnCreate() {
    BaseWeapon::OnCreate();
    _reached.reserve(BLAST_RESERVE);
    _hurt.reserve(BLAST_RESERVE / 4);
}

void BombWeapon::OnTriggerEnter(const Engine::Contact& contact) {
    if (_hit || !contact.Other) return;
    Engine::SceneObject& other = contact.Other->Object();
    if (other.CompareTag(GameConst::FLICKER_TAG)) return;
    Role::BaseRole* struckRole = other.GetComponentInParent<Role::BaseRole>();
    // The null test matters: with the thrower gone, owner is null too, and scenery without a role
    // would otherwise count as the thrower and let the bomb through.
    if (struckRole && struckRole == owner.Get()) return;
    // Tested before the fighter check below, so a bubble that belongs to a fighter bursts the bomb
    // without harm instead of starting a blast.
    if (other.CompareTag(GameConst::PROTECTION_TAG)) {
        if (OwnerIsPlayer()) return;
        Explode(false);
        return;
    }
    if (other.CompareTag(GameConst::WEAPON_TAG)) {
        // Its own thrower's other bombs pass; anything else thrown sets it off in the air.
        BaseWeapon* otherWeapon = other.GetComponentInParent<BaseWeapon>();
        if (otherWeapon && otherWeapon->owner.Get() == owner.Get()) return;
        Explode(true);
        return;
    }
    // Fighters (and what they wear) and the scenery set it off; loose gear and pickups do not.
    if (struckRole || other.CompareTag(GameConst::ENVIRONMENT_TAG)) Explode(true);
}

void BombWeapon::Explode(bool harmful) {
    if (_hit || IsDestroyed()) return;
    // Set before the effects and the damage, so that nothing they lead to can start a second
    // burst.
    _hit = true;
    const Engine::Vec2 centre = GetTransform().Position();
    if (Engine::Trace::On())
        Engine::Trace::Emit("explode", {{"what", Object().Name()}, {"x", centre.x}, {"y", centre.y}});
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::HitFireball);
    Role::FightEvents::OnShake.Invoke();
    auto& factory = Manager::Factory::Instance();
    factory.CreateEfx(Utilities::EffectType::Explosion, centre);
    if (harmful && owner && owner->IsAlive()) Blast(centre);
    // Comes last because Blast still passes this bomb as the source; the check covers a bomb
    // destroyed during the blast.
    if (!IsDestroyed()) factory.DestroyItem(&Object(), GameConst::WEAPON_POOL);
}

void BombWeapon::Blast(Engine::Vec2 centre) {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    if (!physics) return;
    _reached.clear();
    physics->OverlapCircle(centre, BlastRadius, _reached, BlastLayers);
    // Each fighter takes the blast once, however many of its parts it reaches; the roles are
    // held by handle because a death can clear bodies away.
    _hurt.clear();
    for (Engine::Collider* c : _reached) {
        Role::BaseRole* role = c->Object().GetComponentInParent<Role::BaseRole>();
        if (!role || role == owner.Get()) continue;
        if (std::none_of(_hurt.begin(), _hurt.end(), [role](const auto& r) { return r.Get() == role; }))
            _hurt.emplace_back(role);
    }
    for (auto& ref : _hurt) {
        Role::BaseRole* role = ref.Get();
        // Fighters already dead take no damage but are still flung by the second pass.
        if (!role || !role->IsAlive()) continue;
        if (Engine::Trace::On())
            Engine::Trace::Emit(
                "hit",
                {{"target", role->Object().Name()},
                 {"part", "Blast"},
                 {"rate", 1},
                 {"damage", damage},
                 {"by", "enemy"}});
        // Distance does not matter: a fighter at the edge is dealt the same damage as one at the
        // centre.
        role->TakeDamage(this, damage, 1);
    }
    // Bodies the blast has killed or found dead fly apart.
    _reached.clear();
    // Queried again rather than reused: deaths above can clear bodies away and leave dangling
    // collider pointers in the first list.
    physics->OverlapCircle(centre, BlastRadius, _reached, BlastLayers);
    for (Engine::Collider* c : _reached) {
        auto* part = c->Object().GetComponent<Role::CharacterPart>();
        Role::BaseRole* role = c->Object().GetComponentInParent<Role::BaseRole>();
        if (!part || !role || role == owner.Get() || role->IsAlive()) continue;
        // Only the direction counts: offsets of (0.3, 0.4) and (1.5, 2) both give (0.6, 0.8), so
        // near and far parts get the same push.
        Engine::Vec2 away = (c->Object().GetTransform().Position() - centre).Normalized();
        part->TakeForce(&Object(), away, away * BlastForce);
    }
}

} // namespace Valdrin::Weapon
