/*
 * Holds the effects that start at the launch itself, through OnArmed, instead of waiting for a
 * hit. Some act at once and some after a short delay; delayed work is tied to UseOf(*this), so it
 * ends with the throw that asked for it. Splitting takes the longest path: SetForce keeps the
 * push, OnArmed keeps the rotation, and CreateClone later uses both to replace the weapon with a
 * fan.
 */
#include "game/intrinsics/launch_weapons.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_names.hpp"

#include <algorithm>

namespace Valdrin::Weapon {

namespace GameConst = Utilities::GameConst;

// Growing

void BecomeBiggerWeapon::OnArmed() {
    ShowArmed();
    const Engine::Vec2 scale{_scaleRate, _scaleRate};
    TraceEffect(Object().Name(), _scaleRate);
    if (_scaleImmediately) {
        GetTransform().SetLocalScale(scale);
        return;
    }
    // Bound to this throw: a weapon back in its pool and out again must not go on growing.
    GetWorld()
        .GetTweens()
        .Scale(GetTransform(), scale, _timeScaling)
        .SetDelay(0.1f)
        .SetEase(_ease)
        .BindTo(Engine::UseOf(*this));
}

// Healing

void HealingWeapon::OnCreate() {
    IntrinsicWeapon::OnCreate();
    // The table holds whole percents: 25 becomes a share of 0.25.
    _percentHealing = static_cast<float>(HealingWeaponSheet::Get(_currentLevel).percent) / 100.0f;
}

void HealingWeapon::OnArmed() {
    ShowArmed();
    Role::PlayerRole* player = Role::Player::Role();
    if (!player) return;
    // The fraction is dropped: a share of 0.25 of 90 health heals 22. The player's maximum counts
    // even when an enemy is the one healed.
    const int h = static_cast<int>(_percentHealing * static_cast<float>(player->MaxHp));
    // The thrower is set just after the launch; the call reads it then, and dies with the throw.
    GetWorld().GetScheduler().After(
        0.1f,
        [this, h] {
            Role::BaseRole* role = owner.Get();
            if (!role || !role->IsAlive()) return;
            TraceEffect(role->Object().Name(), h);
            role->Recovery(h);
        },
        Engine::UseOf(*this));
}

// Shield

void CreateShieldWeapon::OnArmed() {
    ShowArmed();
    Role::PlayerRole* player = Role::Player::Role();
    if (!player) return;
    Engine::SceneObject* bubble = player->_protection.Get();
    // Noted before the call so that the trace reports just a bubble this throw raised, not one
    // that was already up.
    const bool wasUp = bubble && bubble->ActiveSelf();
    player->CreateProtection(_timeShieldExist);
    if (bubble && !wasUp && bubble->ActiveSelf())
        TraceEffect(player->Object().Name(),
                    _timeShieldExist > 0 ? _timeShieldExist : player->_defaultTimeProtectionExist);
}

// Splitting

void SplitWeapon::OnCreate() {
    IntrinsicWeapon::OnCreate();
    // Held to at least 2, the same floor as in FanAngles, so the space reserved below fits the
    // whole fan.
    _numberSplit = std::max(2, SplitWeaponSheet::Get(_currentLevel).numberSplit);
    _fan.reserve(static_cast<size_t>(_numberSplit));
}

void SplitWeapon::SetForce(float force) {
    _baseForce = force;
    IntrinsicWeapon::SetForce(force);
}

void SplitWeapon::FanAngles(int numberSplit, float angleEach, std::vector<float>& out) {
    out.clear();
    const int n = std::max(2, numberSplit);
    // An odd fan has a middle shard, then pairs stepping outwards. For 5 shards 10 degrees apart
    // the order is 0, 10, -10, 20, -20.
    if (n % 2 == 1) {
        out.push_back(0);
        for (int d = 0; d <= n - 2; ++d) {
            const float s = d % 2 == 0 ? 1.0f : -1.0f;
            out.push_back(s * static_cast<float>(d / 2 + 1) * angleEach);
        }
        return;
    }
    // An even fan has no middle shard, so the first pair sits half a step off the launch line. For
    // 4 shards 10 degrees apart the order is 5, -5, 15, -15, which keeps 10 degrees between
    // neighbours.
    for (int a = 0; a < n; ++a) {
        const float s = a % 2 == 0 ? 1.0f : -1.0f;
        out.push_back(s * (static_cast<float>(a) * 0.5f + (a % 2 == 0 ? 0.5f : 0.0f)) * angleEach);
    }
}

void SplitWeapon::OnArmed() {
    _directionVector = GetTransform().Rotation();
    if (_directionVector == 0) return;
    ShowArmed();
    GetWorld().GetScheduler().After(
        _timeBeginSplitWeapon, [this] { CreateClone(); }, Engine::UseOf(*this));
}

void SplitWeapon::CreateClone() {
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    // Without pools or a clone template the weapon simply flies on whole.
    if (!pools || !weaponClonePrefab.Build) return;
    Engine::Pool& pool = pools->Get(GameConst::WEAPON_POOL);
    const Engine::Vec2 at = GetTransform().Position();
    FanAngles(_numberSplit, _angleEach, _fan);
    TraceEffect(Object().Name(), static_cast<double>(_fan.size()));
    for (float offset : _fan) {
        Engine::SceneObject* clone = pool.Spawn(weaponClonePrefab, at, _directionVector + offset);
        if (!clone) continue;
        if (auto* spear = clone->GetComponent<SpearWeapon>()) {
            spear->SetOwner(owner.Get());
            spear->splitDamage = damage;
            spear->damage = damage; // a shard from the pool has had its first frame
            spear->SetForce(_baseForce);
        }
    }
    // Comes after the loop, which still reads the thrower, the damage and the push from this
    // object.
    Manager::Factory::Instance().DestroyItem(&Object(), GameConst::WEAPON_POOL);
}

} // namespace Valdrin::Weapon
