/*
 * Gives the player weapons, helmets and shields, and places the player in the level. The held
 * weapon is a separate object built from PrefabTemp and destroyed on a change, while thrown
 * weapons and gear come from the weapon pool and go back to it. The Change methods skip an id that
 * is already current, and the Remove methods clear the index so the same gear can be put on again.
 * Spawner replaces the player object and announces the respawn.
 */
#include "game/combat/player_equipment.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/combat/gear.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/config_tables.hpp"

namespace Valdrin::Role {

namespace GameConst = Utilities::GameConst;

namespace {
// Null when no pool manager is running; the callers check for it and give up.
Engine::Pool* WeaponPool() {
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    return pools ? &pools->Get(GameConst::WEAPON_POOL) : nullptr;
}

// A helmet or shield from the weapon pool, at rest on its holder.
Engine::SceneObject* SpawnGear(const Engine::Template& source, Engine::SceneObject* holder) {
    Engine::Pool* pool = WeaponPool();
    if (!pool || !holder) return nullptr;
    const Engine::Transform& h = holder->GetTransform();
    Engine::SceneObject* o = pool->Spawn(source, h.Position(), h.Rotation(), holder);
    if (!o) return nullptr;
    // Clears any offset, turn or scale against the holder, whatever state the pooled piece arrives
    // in.
    o->GetTransform().SetLocalPosition({});
    o->GetTransform().SetLocalRotation(0);
    o->GetTransform().SetLocalScale({1, 1});
    return o;
}

void ReturnGear(Item::Gear* worn) {
    if (worn) Manager::Factory::Instance().DestroyItem(&worn->Object(), GameConst::WEAPON_POOL);
}
} // namespace

void PlayerEquipment::ChangeWeapon(int id) {
    if (!_projectileData) return;
    const auto& weapons = _projectileData->Projectiles;
    // A usable id is in range and has both templates: PrefabTemp for the hand and Prefab for the
    // throw.
    const auto known = [&weapons](int i) {
        return i >= 0 && static_cast<size_t>(i) < weapons.size() && weapons[static_cast<size_t>(i)].Prefab.Build &&
               weapons[static_cast<size_t>(i)].PrefabTemp.Build;
    };
    // A save from another version may name a weapon this one cannot build: fight with the
    // starting weapon rather than with empty hands.
    if (!known(id)) {
        Logger::ExtendLog::LogWarning("no weapon template for weapon " + std::to_string(id) +
                                      "; the starting weapon is used");
        id = STARTING_WEAPON_ID;
        if (!known(id)) return;
    }
    // Compared after the fallback, so an unknown id costs nothing when the starting weapon is
    // already current.
    if (id == _currentWeaponIndex) return;
    _currentWeaponIndex = id;
    auto& world = GetWorld();
    if (_weaponTemp) world.Destroy(_weaponTemp.Get());
    const auto& entry = _projectileData->Projectiles[static_cast<size_t>(id)];
    Engine::SceneObject* held = world.Instantiate(entry.PrefabTemp, {}, 0, WeaponTrans.Get());
    // The position is an offset from the hand, whereas the angle is set as the object's overall
    // rotation rather than its local one.
    held->GetTransform().SetLocalPosition(entry.Position.XY());
    held->GetTransform().SetRotation(entry.AngleZRoation);
    _weaponTemp = held;
    // Readies thrown copies now, so that the first throws need not build them.
    if (Engine::Pool* pool = WeaponPool(); pool && ThrownPrewarm > 0)
        pool->Prewarm(entry.Prefab, ThrownPrewarm);
}

void PlayerEquipment::DropWeapon(Engine::Vec2 velocity) {
    Engine::SceneObject* held = _weaponTemp.Get();
    Engine::Pool* pool = WeaponPool();
    if (!held || !pool || _currentWeaponIndex < 0) return;
    // Between a throw and the rearm the hand is empty: nothing to drop.
    if (held->ActiveSelf()) {
        const auto& entry = _projectileData->Projectiles[static_cast<size_t>(_currentWeaponIndex)];
        const Engine::Transform& t = held->GetTransform();
        if (Engine::SceneObject* o = pool->Spawn(entry.Prefab, t.Position(), t.Rotation())) {
            // The owner lets gear recognise its wearer's own weapon. No force is set here: the
            // body takes the given velocity directly.
            if (auto* weapon = o->GetComponent<Weapon::BaseWeapon>()) weapon->SetOwner(_player.Get());
            if (auto* body = o->GetComponent<Engine::RigidBody>()) body->SetVelocity(velocity);
        }
    }
    // The held object goes even when its hand was empty or the pool gave nothing.
    GetWorld().Destroy(held);
    _weaponTemp.Reset();
}

Engine::SceneObject* PlayerEquipment::CreateWeapon(float force) {
    PlayerRole* player = _player.Get();
    if (!player || !_projectileData || _currentWeaponIndex < 0) return nullptr;
    Engine::SceneObject* launch = player->WeaponTrans.Get();
    Engine::Pool* pool = WeaponPool();
    if (!launch || !pool) return nullptr;
    const auto& entry = _projectileData->Projectiles[static_cast<size_t>(_currentWeaponIndex)];
    // Position and rotation come from the player's launch point, the same one the aiming preview
    // reads, so throw and preview start alike.
    const Engine::Transform& t = launch->GetTransform();
    Engine::SceneObject* o = pool->Spawn(entry.Prefab, t.Position(), t.Rotation());
    if (!o) return nullptr;
    if (auto* weapon = o->GetComponent<Weapon::BaseWeapon>()) {
        weapon->SetOwner(player);
        weapon->SetForce(force);
    }
    if (Engine::Trace::On())
        Engine::Trace::Emit("throw", {{"weapon", _currentWeaponIndex}, {"force", force}, {"angle", t.Rotation()}});
    return o;
}

// The stored reference can outlast the wearing: a broken helmet is loose and a returned one may
// serve another fighter. Both read as null here, so callers act on gear this player still wears.
Item::Helmet* PlayerEquipment::WornHelmet() const {
    Item::Helmet* h = _helmet.Get();
    return h && h->IsWornBy(_player.Get()) ? h : nullptr;
}

Item::Shield* PlayerEquipment::WornShield() const {
    Item::Shield* s = _shield.Get();
    return s && s->IsWornBy(_player.Get()) ? s : nullptr;
}

void PlayerEquipment::ChangeHelmet(int id) {
    // Choosing the current id again returns early and does not refill the hit count.
    if (id == _currentHelmetIndex || !_stuffData) return;
    if (id < 0 || static_cast<size_t>(id) >= _stuffData->Helmets.size()) return;
    _currentHelmetIndex = id;
    // A helmet that broke off is not returned from here; it falls away and is collected when it
    // leaves the arena.
    ReturnGear(WornHelmet());
    _helmet.Reset();
    Engine::SceneObject* o = SpawnGear(_stuffData->Helmets[static_cast<size_t>(id)], HelmetTrans.Get());
    if (!o) return;
    _helmet = o->GetComponent<Item::Helmet>();
    if (Item::Helmet* h = _helmet.Get(); h && _player) {
        // The head part must be set before SetConfigure, which at once switches off that part's
        // collider.
        h->SetHeadPart(_player->TheHeadPart.Get());
        h->SetConfigure(HelmetInfoSheet::Get(id).hitCount, _player.Get());
    }
}

void PlayerEquipment::ChangeShield(int id) {
    if (id == _currentShieldIndex || !_stuffData) return;
    if (id < 0 || static_cast<size_t>(id) >= _stuffData->Shields.size()) return;
    _currentShieldIndex = id;
    ReturnGear(WornShield());
    _shield.Reset();
    Engine::SceneObject* o = SpawnGear(_stuffData->Shields[static_cast<size_t>(id)], SheildTrans.Get());
    if (!o) return;
    _shield = o->GetComponent<Item::Shield>();
    // The hit count comes from the sheet row with the same id as the template.
    if (Item::Shield* s = _shield.Get(); s && _player) s->SetConfigure(ShieldInfoSheet::Get(id).hitCount, _player.Get());
}

void PlayerEquipment::RemoveHelmet() {
    // No valid id is -1, so a later ChangeHelmet with the old id gets past its equality check.
    _currentHelmetIndex = -1;
    ReturnGear(WornHelmet());
    _helmet.Reset();
}

void PlayerEquipment::RemoveShield() {
    _currentShieldIndex = -1;
    ReturnGear(WornShield());
    _shield.Reset();
}

void PlayerEquipment::DisableHelmet() {
    // The piece stays worn after this and IsWornBy still holds; further hits count down without
    // breaking it off.
    if (Item::Helmet* h = WornHelmet(); h && !h->Lonely()) h->Disable();
}

void PlayerEquipment::DisableShield() {
    if (Item::Shield* s = WornShield(); s && !s->Lonely()) s->Disable();
}

bool PlayerEquipment::ShieldAvailable() const {
    Item::Shield* s = WornShield();
    // A shield that was disabled can still be worn with no hits left, so being worn is not enough.
    return s && s->StandStill();
}

void Spawner::OnFirstFrame() {
    // A spawner without StartsLevel stays silent, which lets a scene hold one that does not
    // announce the level.
    if (StartsLevel) FightEvents::OnLevelReady.Invoke();
}

Engine::SceneObject* Spawner::SpawnPlayer() {
    auto& world = GetWorld();
    // The old player is destroyed and its record reset before the new one is built.
    if (Engine::SceneObject* old = Player::GameObj()) {
        world.Destroy(old);
        Player::Reset();
    }
    // Without a spawn point set, the spawner's own position is used.
    Engine::Vec2 at = _spawnerTransform ? _spawnerTransform->GetTransform().Position() : GetTransform().Position();
    Engine::SceneObject* player = world.Instantiate(_playerPrefab, at, 0);
    Player::Update();
    // Fired after Player::Update, so listeners run once the new object exists and that update is
    // done.
    PlayerRole::OnPlayerRespawn.Invoke();
    return player;
}

} // namespace Valdrin::Role
