/*
 * Absorbs hits for a fighter and comes loose when the count runs out. SetConfigure loads the count
 * and the owner, TakeForce ignores strikes from the owner's own weapon, and Hit does the counting
 * and the breaking. Breaking turns the kinematic body dynamic, pushes it and detaches it from its
 * parent, after which OnLateFrame collects it once it has left the arena. Helmet and Shield add
 * placement on the wearer, and Helmet also switches the head collider.
 */
#include "game/combat/gear.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/arena_bounds.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/extend_log.hpp"

namespace Valdrin::Item {

using Logger::ExtendLog;

void Gear::OnCreate() {
    _body = GetComponent<Engine::RigidBody>();
    // A list that was already filled is kept; the search through the children is for an empty one.
    if (render.empty()) {
        std::vector<Engine::ShapeRenderer*> shapes;
        Object().GetComponentsInChildren(shapes);
        for (auto* s : shapes) render.emplace_back(s);
    }
    GetTransform().ReserveChildren(Role::CharacterPart::MOST_STUCK);
}

void Gear::OnEnabled() {
    _lonely = false;
    _broken = false;
    // A pooled piece may come back from a wearer who faced the other way.
    Mirror(false);
    if (_body) _body->SetType(Engine::BodyType::Kinematic);
}

// With the owner gone, IsWornBy answers false to the last wearer even before the piece is
// configured again.
void Gear::OnDisabled() { _owner.Reset(); }

void Gear::OnLateFrame() {
    // Knocked off and flown out of the arena.
    if (!GetTransform().Parent() && Misc::DeadZone::LeftTheArena(GetTransform().Position()))
        Misc::DeadZone::Collect(Object());
}

bool Gear::IsWornBy(const Role::BaseRole* role) const { return role && _owner.Get() == role && !_broken; }

void Gear::SetConfigure(int numberOfHitCount, Role::BaseRole* owner) {
    _hitCount = numberOfHitCount;
    _owner = owner;
    OnConfigured();
}

void Gear::TakeForce(Engine::SceneObject* taker, Engine::Vec2 direction, Engine::Vec2) {
    ExtendLog::Log(std::string(Name()) + " take hit");
    if (_owner && taker)
        if (auto* weapon = taker->GetComponent<Weapon::BaseWeapon>(); weapon && weapon->CheckOwner(_owner.Get())) {
            ExtendLog::Log("Owner is player...");
            return;
        }
    Hit(direction);
}

void Gear::Hit(Engine::Vec2 direct) {
    // The count keeps falling after a break or Disable, so it can go below zero. With 2 hits, the
    // first leaves 1 and returns, and the second leaves 0 and breaks the piece off.
    --_hitCount;
    Manager::Factory::Instance().CreateEfx(Utilities::EffectType::HitSpark, GetTransform().Position());
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::WeaponHitShield);
    if (_lonely || _hitCount > 0) return;
    OnBreak();
    if (_body) {
        _body->SetType(Engine::BodyType::Dynamic);
        bool byPlayerWearer = dynamic_cast<Role::PlayerRole*>(_owner.Get()) != nullptr;
        // A push of (3, -4) becomes (3, 4) for a player's gear and (3, 10) for anyone else's; the
        // torque is 5 in both cases.
        _body->AddForce(byPlayerWearer ? Engine::Vec2{direct.x, -direct.y} : Engine::Vec2{direct.x, 10});
        _body->AddTorque(direct.Length());
    }
    GetTransform().SetParent(nullptr);
    _lonely = true;
    _broken = true;
}

void Gear::Mirror(bool flip) {
    for (auto& r : render)
        if (r) r->FlipX = flip;
}

void Helmet::SetHeadPart(Role::CharacterPart* part) { _headPart = part; }

void Helmet::OnConfigured() {
    if (_headPart) {
        // The head cannot be struck through its own collider while the helmet holds; OnBreak
        // switches it back on.
        _headPart->EnableCollider(false);
    } else {
        ExtendLog::LogWarning("Helmet's head part is null or empty, please ref to it...");
    }
}

void Helmet::OnBreak() {
    if (_headPart) _headPart->EnableCollider(true);
}

void Helmet::SetOriginPosition(bool includeFlipArt) {
    GetTransform().SetLocalPosition({});
    if (includeFlipArt) Mirror(true);
}

void Shield::SetOriginPosition(float rotation, bool includeFlipArt) {
    GetTransform().SetLocalPosition({});
    GetTransform().SetLocalRotation(rotation);
    if (includeFlipArt) Mirror(true);
}

} // namespace Valdrin::Item
