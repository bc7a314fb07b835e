/*
 * Takes a pooled weapon through launch, strike and return. OnCreate gathers the parts and builds
 * one paused fade; OnEnabled undoes what the last flight left behind, and SetForce pushes the
 * weapon off. StrikeAndStick then decides whether it passes, is knocked aside or sticks, and
 * SelfDestroy starts the fade whose end hands the object back to the weapon pool. A loose weapon
 * that leaves the arena is collected in OnLateFrame instead.
 */
#include "game/combat/base_weapon.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/arena_bounds.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/weapon_data_handler.hpp"

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;

void BaseWeapon::OnCreate() {
    Body = GetComponent<Engine::RigidBody>();
    // A collider or art list assigned beforehand is kept; the search only fills what is empty.
    if (!Collider) Collider = GetComponent<Engine::Collider>();
    if (art.empty()) {
        std::vector<Engine::ShapeRenderer*> shapes;
        Object().GetComponentsInChildren(shapes);
        for (auto* s : shapes) art.emplace_back(s);
    }
    // Head blood hangs on the weapon that drew it: room for it now, not at the hit.
    ListEfxHit.reserve(MOST_HIT_EFFECTS);
    GetTransform().ReserveChildren(MOST_HIT_EFFECTS);
    // Only ids from 0 up to, but not including, NUMBER_PLAYER_WEAPON have a stored level; any
    // other id stays at 0 and never reaches the handler.
    _currentLevel = id >= 0 && id < GameConst::NUMBER_PLAYER_WEAPON ? Manager::WeaponDataHandler::Instance().GetWeaponLevel(id) : 0;
    _aimingSide = aiming == Utilities::WeaponAiming::Left2Right ? Engine::Vec2{1, 0} : Engine::Vec2{-1, 0};
    if (haveExistingTime) {
        // The fade is built once and left paused. SetAutoKill(false) keeps it alive after it
        // completes, so SelfDestroy can restart it and OnDisabled can rewind it on every later
        // use. The first shape's opacity stands for the whole picture.
        _artOriginOpacity = art.empty() || !art.front() ? 1.0f : art.front()->Opacity;
        // Real time: a stuck spear still fades while the game is paused.
        _tweener = GetWorld()
                       .GetTweens()
                       .Value(_artOriginOpacity, 0, _timeSelfDestroy, [this](float a) { SetArtOpacity(a); }, this)
                       .SetDelay(timeExisting)
                       .SetEase(Engine::Ease::Linear)
                       .SetUnscaled()
                       .SetAutoKill(false)
                       .OnComplete([this] {
                           if (!IsDestroyed()) Manager::Factory::Instance().DestroyItem(&Object(), GameConst::WEAPON_POOL);
                       })
                       .Pause();
    }
}

void BaseWeapon::SetArtOpacity(float opacity) {
    for (auto& a : art)
        if (a) a->Opacity = opacity;
}

void BaseWeapon::OnEnabled() {
    // A strike may have left the collider off, the body out of the simulation, the trail hidden
    // and the art faded to 0, so each is restored before the next flight.
    _hit = false;
    if (Collider) Collider->SetEnabled(true);
    if (Body) Body->SetSimulated(true);
    GetTransform().SetLocalScale({1, 1});
    if (Trail) Trail->SetActive(true);
    if (haveExistingTime) SetArtOpacity(_artOriginOpacity);
    // Blood left from the previous use goes back to its own pool before the list forgets it.
    for (auto& efx : ListEfxHit)
        if (efx) Manager::Factory::Instance().DestroyItem(efx.Get(), GameConst::EFFECT_POOL);
    ListEfxHit.clear();
}

void BaseWeapon::OnDisabled() {
    // Returned to its pool early (stuck in a body that went away): a fade still running would
    // make it vanish in the middle of its next flight.
    if (_tweener) _tweener.Rewind();
}

void BaseWeapon::OnFirstFrame() {
    // A weapon with no owner also counts as not the player's, so the owner must be set before the
    // first frame for a player's weapon to keep its own damage. An id without a row keeps its
    // damage too.
    if (!OwnerIsPlayer()) {
        auto& rows = EnemyWeaponConfigSheet::GetDictionary();
        if (auto it = rows.find(id); it != rows.end()) damage = it->second.damage;
    }
}

void BaseWeapon::OnLateFrame() {
    // Loose (flying or tumbling, not stuck in something) and gone from the arena for good. With
    // no parent its local position is its position.
    const Engine::Transform& t = GetTransform();
    if (!t.Parent() && Misc::DeadZone::LeftTheArena(t.LocalPosition())) Misc::DeadZone::Collect(Object());
}

void BaseWeapon::SetOwner(Role::BaseRole* role) { owner = role; }

// A null role matches a weapon that has no owner.
bool BaseWeapon::CheckOwner(const Role::BaseRole* roleToCheck) const { return owner.Get() == roleToCheck; }

bool BaseWeapon::OwnerIsPlayer() const { return dynamic_cast<const Role::PlayerRole*>(owner.Get()) != nullptr; }

void BaseWeapon::SetForce(float force) {
    // The aiming side is turned by the weapon's rotation: a left-to-right weapon at 0 degrees is
    // pushed along (1, 0), at 180 degrees along (-1, 0).
    Engine::Vec2 direction = Engine::RotateDegrees(_aimingSide, GetTransform().LocalRotation());
    if (Body) Body->AddForce(direction * force);
}

void BaseWeapon::SelfDestroy() {
    // Without an existing time there is no fade, so the call does nothing and the weapon stays
    // where it is.
    if (haveExistingTime && _tweener) _tweener.Restart();
}

void BaseWeapon::SetHitAndNormalize() {
    _hit = true;
    if (Body) {
        // Keeps the direction but cuts the speed to 1, so (0, 12) becomes (0, 1) and the random
        // push that follows decides most of the tumble.
        Body->SetVelocity(Body->Velocity().Normalized());
        Body->AddForce(Utilities::GameHelper::Vector2Random(GameConst::EXTEND_WEAPON_FORCE, GameConst::EXTEND_WEAPON_FORCE));
    }
    Manager::Factory::Instance().CreateEfx(Utilities::EffectType::HitSpark, GetTransform().Position());
    if (Engine::Trace::On()) Engine::Trace::Emit("deflect", {{"weapon", id}});
}

void BaseWeapon::Clash(const BaseWeapon& by) {
    // A newcomer must not read a block as a miss: the heavier clang, a burst where the two met
    // and a word over it.
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::WeaponHitShield);
    // Halfway between the two weapons: (2, 4) and (4, 6) meet at (3, 5).
    const Engine::Vec2 at = (GetTransform().Position() + by.GetTransform().Position()) * 0.5f;
    Manager::Factory::Instance().CreateClash(at);
    if (Engine::Trace::On())
        Engine::Trace::Emit("clash", {{"weapon", id}, {"by", by.id}, {"x", at.x}, {"y", at.y}});
}

bool BaseWeapon::StrikeAndStick(Engine::SceneObject& other, Engine::Vec2& impact) {
    if (Trail) Trail->SetActive(false);
    if (other.CompareTag(GameConst::PROTECTION_TAG)) {
        // The player's own weapon passes through: _hit, velocity and collider stay as they were.
        if (OwnerIsPlayer()) return false;
        Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::WeaponHit);
        SetHitAndNormalize();
        return false;
    }
    if (other.CompareTag(GameConst::WEAPON_TAG)) {
        // Weapons of the same owner don't deflect each other; they only sound, and not even that
        // when the other is a fireball.
        BaseWeapon* otherWeapon = other.GetComponentInParent<BaseWeapon>();
        if (otherWeapon && otherWeapon->owner.Get() == owner.Get()) {
            if (!otherWeapon->IsFireball()) Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::WeaponHit);
            return false;
        }
        // Clash is kept for the player's weapon meeting someone else's. Any other pair gets the
        // plain hit sound, a fireball gets none, and in all these cases the weapon is still
        // knocked aside.
        const bool silent = otherWeapon && otherWeapon->IsFireball();
        if (!silent && otherWeapon && OwnerIsPlayer() && !otherWeapon->OwnerIsPlayer())
            Clash(*otherWeapon);
        else if (!silent)
            Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::WeaponHit);
        SetHitAndNormalize();
        return false;
    }

    // The velocity has to be read before the body leaves the simulation, as both the push into the
    // target and the caller's after-hit rules depend on it.
    impact = Body ? Body->Velocity() : Engine::Vec2{};
    _hit = true;
    // With the collider off, a stuck weapon makes no further contacts while it rides on its
    // target.
    if (Collider) Collider->SetEnabled(false);
    if (Body) Body->SetSimulated(false);
    Engine::Transform& t = GetTransform();
    // Sinks it in along its flight, deeper the faster it flew, before it becomes a child of what
    // it struck.
    t.SetPosition(t.Position() + impact * GameConst::EXTEND_HIT_FORCE);
    t.SetParent(&other.GetTransform());
    if (Engine::Trace::On()) Engine::Trace::Emit("stick", {{"on", other.Tag()}});
    if (other.CompareTag(GameConst::ENVIRONMENT_TAG)) {
        SelfDestroy();
        return false;
    }
    // Harmless from here on: a thrower gone or dead, or a body that is dead already (struck, not
    // hit: no damage, no blood, no hit to report). It still fades, or one stuck in a fighter
    // who lives on would stay out of its pool for good.
    if (!owner || !owner->IsAlive()) {
        SelfDestroy();
        return false;
    }
    // The search goes up from the struck part, so a hit on any limb finds the fighter it belongs
    // to.
    if (const auto* struck = other.GetComponentInParent<Role::BaseRole>(); struck && !struck->IsAlive()) {
        SelfDestroy();
        return false;
    }

    auto* target = other.GetComponentInParent<Interface::ICanTakeDamage>();
    // Helmets and shields take no damage here and start no fade; the weapon stays stuck and the
    // method still returns true, leaving the rest to the caller.
    if (target && !other.CompareTag(GameConst::HELMET_TAG) && !other.CompareTag(GameConst::SHIELD_TAG)) {
        auto& factory = Manager::Factory::Instance();
        const bool head = other.CompareTag(GameConst::HEAD_TAG);
        // A part tagged neither head nor body uses rate 1, so a base damage of 10 stays 10.
        // HitSound compares against these same constants.
        const float rate = head ? GameConst::EXTEND_HEAD_DAMAGE_RATE
                                : (other.CompareTag(GameConst::BODY_TAG) ? GameConst::EXTEND_BODY_DAMAGE_RATE : 1.0f);
        if (Engine::Trace::On()) {
            auto* role = dynamic_cast<Role::BaseRole*>(target);
            Engine::Trace::Emit("hit", {{"target", role ? role->Object().Name() : other.Name()},
                                        {"part", other.Tag()},
                                        {"rate", rate},
                                        {"damage", Role::BaseRole::DamageOf(damage, rate)},
                                        {"by", OwnerIsPlayer() ? "player" : "enemy"}});
        }
        // TakeDamage is virtual and may end up destroying this weapon, which is why each later
        // step asks IsDestroyed first.
        target->TakeDamage(this, damage, rate);
        // The blood is recorded so that OnEnabled can return it when the weapon is used again.
        if (head && !IsDestroyed())
            if (Engine::SceneObject* blood = factory.CreateHeadBlood(t.Position(), &Object())) ListEfxHit.emplace_back(blood);
        if (!IsDestroyed()) {
            factory.CreateEfx(Utilities::EffectType::RegularBlood, t.Position());
            SelfDestroy();
        }
    }
    // Also true when nothing that takes damage was struck, as long as the weapon stuck and its
    // owner lives.
    return !IsDestroyed();
}

} // namespace Valdrin::Weapon
