/*
 * Takes projectiles, effects and floating tags out of the named pools and gives them back. The
 * projectile calls share Launch, which sets owner and force, while effects and tags pick a
 * template, add an offset and spawn from the effect pool. A missing pool manager or an unset
 * template yields no object instead of an error, so callers must expect null. A Tag runs itself
 * from there: being enabled starts its rise and fade, and the end of the rise sends it back
 * through DestroyItem.
 */
#include "game/combat/factory.hpp"

#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/world_text.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_helper.hpp"

namespace Valdrin::Manager {

namespace GameConst = Utilities::GameConst;

namespace {
// Null only when there is no pool manager, for example in a scene set up without one.
Engine::Pool* PoolNamed(std::string_view name) {
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    return pools ? &pools->Get(name) : nullptr;
}
} // namespace

Engine::SceneObject* Factory::Launch(const std::vector<Engine::Template>& list, int id,
                                     const Engine::Transform& initTrans, float force, Role::BaseRole* owner) {
    // The sign is tested before the cast, so a negative id is refused instead of becoming a huge
    // index.
    if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
    Engine::Pool* pool = PoolNamed(GameConst::WEAPON_POOL);
    if (!pool) return nullptr;
    Engine::SceneObject* o = pool->Spawn(list[static_cast<size_t>(id)], initTrans.Position(), initTrans.Rotation());
    if (!o) return nullptr;
    // Set on each launch, because a pooled projectile may still hold the owner and force of its
    // last throw. An object without a BaseWeapon is returned as spawned.
    if (auto* weapon = o->GetComponent<Weapon::BaseWeapon>()) {
        weapon->SetOwner(owner);
        weapon->SetForce(force);
    }
    return o;
}

Engine::SceneObject* Factory::CreateArrow(int id, const Engine::Transform& t, float force, Role::BaseRole* owner) {
    return Launch(enemyWeaponData.Arrows, id, t, force, owner);
}
Engine::SceneObject* Factory::CreateFireball(int id, const Engine::Transform& t, float force, Role::BaseRole* owner) {
    return Launch(enemyWeaponData.Fireballs, id, t, force, owner);
}
Engine::SceneObject* Factory::CreateBomb(int id, const Engine::Transform& t, float force, Role::BaseRole* owner) {
    return Launch(enemyWeaponData.Bombs, id, t, force, owner);
}

// The pool name must be the one the item was spawned from: under another name the item is not
// found among the spawned ones and is destroyed instead of kept for reuse.
void Factory::DestroyItem(Engine::SceneObject* item, std::string_view poolName) {
    if (!item || item->IsDestroyed()) return;
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    Engine::Pool* pool = pools ? pools->Find(poolName) : nullptr;
    if (pool && pool->IsSpawned(item)) {
        pool->Despawn(item);
        return;
    }
    item->GetWorld().Destroy(item);
}

Engine::SceneObject* Factory::CreateEfx(Utilities::EffectType type, Engine::Vec2 position, Engine::SceneObject* parent) {
    const Engine::Template* t = nullptr;
    switch (type) {
    case Utilities::EffectType::RegularBlood: t = &regularBloodEfx; break;
    case Utilities::EffectType::Recovery: t = &recoveryEfx; break;
    case Utilities::EffectType::Flicker: t = &flickerEfx; break;
    case Utilities::EffectType::HitSpark: t = &hitSparkEfx; break;
    case Utilities::EffectType::Explosion: t = &fireballEfx; break;
    // A type with no template here ends before any pool is asked for, so t is not null below.
    default: return nullptr;
    }
    Engine::Pool* pool = PoolNamed(GameConst::EFFECT_POOL);
    // An empty Build means the template was not set, and there is nothing to spawn from.
    if (!pool || !t->Build) return nullptr;
    return pool->SpawnParticles(*t, position, 0, parent);
}

Engine::SceneObject* Factory::CreateHeadBlood(Engine::Vec2 position, Engine::SceneObject* parent) {
    Engine::Pool* pool = PoolNamed(GameConst::EFFECT_POOL);
    if (!pool || !headBloodEfx.Build) return nullptr;
    return pool->Spawn(headBloodEfx, position, 0, parent);
}

Engine::SceneObject* Factory::CreateStunEffect(Engine::Vec2 position) {
    Engine::Pool* pool = PoolNamed(GameConst::EFFECT_POOL);
    if (!pool || !stunEfx.Build) return nullptr;
    return pool->Spawn(stunEfx, position + Engine::Vec2{0, 3}, 0);
}

void Factory::CreateClash(Engine::Vec2 position) {
    Engine::Pool* pool = PoolNamed(GameConst::EFFECT_POOL);
    if (!pool) return;
    // The burst and the tag are checked apart, so one still appears when the other has no
    // template.
    if (ClashEfx.Build) pool->SpawnParticles(ClashEfx, position, 0, nullptr);
    if (BlockedTag.Build) pool->Spawn(BlockedTag, position + BLOCKED_TAG_OFFSET, 0);
}

Engine::SceneObject* Factory::CreateTag(Engine::Vec2 position, bool isDeadTag) {
    Engine::Pool* pool = PoolNamed(GameConst::EFFECT_POOL);
    const Engine::Template& t = isDeadTag ? deadTag : wonderTag;
    if (!pool || !t.Build) return nullptr;
    // The random height keeps marks raised at one spot from lining up exactly: over a fighter at y
    // = 0 they start between 4 and 4.5.
    float offset = Utilities::GameHelper::GetRandomFloat(4, 4.5f);
    return pool->Spawn(t, position + Engine::Vec2{0, offset}, 0);
}

Engine::SceneObject* Factory::CreateGoldTag(Engine::Vec2 position, int value, bool sign) {
    return GoldTagAt(position + Engine::Vec2{0, 5}, value, sign);
}

Engine::SceneObject* Factory::CreatePlayerGoldTag(Engine::Vec2 position, int value, bool sign) {
    return GoldTagAt(position + PLAYER_GOLD_TAG_OFFSET, value, sign);
}

// Takes the final position with the offset already in it, as the tag's rise is measured from where
// it stands when enabled; moving it afterwards would be undone by the tween.
Engine::SceneObject* Factory::GoldTagAt(Engine::Vec2 position, int value, bool sign) {
    Engine::Pool* pool = PoolNamed(GameConst::EFFECT_POOL);
    if (!pool || !goldTag.Build) return nullptr;
    Engine::SceneObject* o = pool->Spawn(goldTag, position, 0);
    if (o)
        if (auto* tag = o->GetComponent<Misc::Tag>()) tag->SetValue(value, sign);
    return o;
}

Engine::SceneObject* Factory::CreateDamageTag(Engine::Vec2 position, int damage, bool onPlayer) {
    Engine::Pool* pool = PoolNamed(GameConst::EFFECT_POOL);
    const Engine::Template& t = onPlayer ? PlayerDamageTag : DamageTag;
    if (!pool || !t.Build) return nullptr;
    Engine::SceneObject* o = pool->Spawn(t, position + DAMAGE_TAG_OFFSET, 0);
    // The false gives a minus sign, so 12 points of damage read "-12".
    if (o)
        if (auto* tag = o->GetComponent<Misc::Tag>()) tag->SetValue(damage, false);
    return o;
}

float Factory::AutoPoolTime() const { return GameConst::TIME_AUTO_POOL; }

} // namespace Valdrin::Manager

namespace Valdrin::Misc {

// The sign comes from the flag alone, so value should be a magnitude: 25 with true gives "+25",
// but -25 with false would give "--25". A tag without text returns early and leaves its artwork as
// it is.
void Tag::SetValue(int value, bool isPositive) {
    if (!haveText || !valueText) return;
    valueText->Text = std::string(isPositive ? "+" : "-") + std::to_string(value);
    if (haveArtwork && artwork && !artwork->ActiveSelf()) artwork->SetActive(true);
}

// Runs on each trip out of the pool, so whatever the last trip changed must be put back here. The
// text ended that trip at opacity 0 and would stay invisible without the reset to 1.
void Tag::OnEnabled() {
    auto& tweens = GetWorld().GetTweens();
    Engine::Transform& t = GetTransform();
    // Bound to this trip out of the pool: the last trip's rise and fade never run on.
    const Engine::Binding use = Engine::UseOf(*this);
    tweens.Move(t, t.Position() + Engine::Vec2{0, RiseHeight}, Lifetime)
        .SetEase(Engine::Ease::OutCubic)
        .BindTo(use)
        .OnComplete([this] { AutoPool(); });
    if (Engine::WorldText* text = valueText.Get()) {
        text->Opacity = 1;
        // Delay and fade add up to Lifetime, so the text vanishes just as the rise ends. At the
        // default 0.9 seconds it stays solid for 0.54 and fades for 0.36.
        tweens.Value(1, 0, Lifetime * 0.4f, [text](float a) { text->Opacity = a; }, use)
            .SetDelay(Lifetime * 0.6f)
            .SetEase(Engine::Ease::Linear);
    }
}

// Goes through DestroyItem and not straight to the pool, so a tag that was placed without the
// effect pool is destroyed at the end of its rise.
void Tag::AutoPool() {
    if (!IsDestroyed()) Manager::Factory::Instance().DestroyItem(&Object(), Utilities::GameConst::EFFECT_POOL);
}

} // namespace Valdrin::Misc
