#pragma once

#include "engine/core/world.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/singleton.hpp"

#include <string_view>
#include <vector>

namespace Engine {
class WorldText;
}
namespace Valdrin::Role {
class BaseRole;
}

namespace Valdrin::Data::Scriptable {
// Enemy projectile templates; the projectile variant id indexes each list.
struct EnemyWeaponData {
    std::vector<Engine::Template> Arrows;
    std::vector<Engine::Template> Fireballs;
    std::vector<Engine::Template> Bombs;
};
} // namespace Valdrin::Data::Scriptable

namespace Valdrin::Manager {

// Spawns projectiles, particle effects and value tags from the named pools, and returns any
// pooled object to its pool.
class Factory : public Utilities::PersistentSingleton<Factory> {
public:
    Data::Scriptable::EnemyWeaponData enemyWeaponData;
    Engine::Template wonderTag;
    Engine::Template deadTag;
    Engine::Template goldTag;
    Engine::Template DamageTag;
    Engine::Template PlayerDamageTag;
    Engine::Template headBloodEfx;
    Engine::Template regularBloodEfx;
    Engine::Template recoveryEfx;
    Engine::Template hitSparkEfx;
    Engine::Template flickerEfx;
    Engine::Template fireballEfx;
    Engine::Template stunEfx;
    Engine::Template ClashEfx;
    Engine::Template BlockedTag;

    Engine::SceneObject* CreateArrow(int id, const Engine::Transform& initTrans, float force, Role::BaseRole* owner);
    Engine::SceneObject* CreateFireball(int id, const Engine::Transform& initTrans, float force, Role::BaseRole* owner);
    Engine::SceneObject* CreateBomb(int id, const Engine::Transform& initTrans, float force, Role::BaseRole* owner);
    void CreateExplosion(int /*id*/, Engine::Vec2 /*position*/) {}

    // Back to the named pool when it is a live member of it; destroyed otherwise; nothing when absent.
    void DestroyItem(Engine::SceneObject* item, std::string_view poolName);

    Engine::SceneObject* CreateEfx(Utilities::EffectType type, Engine::Vec2 position, Engine::SceneObject* parent = nullptr);
    // A head-blood effect from the effect pool, riding on `parent`. It does not go back by
    // itself: its holder returns it with DestroyItem (a weapon does when it is next thrown).
    Engine::SceneObject* CreateHeadBlood(Engine::Vec2 position, Engine::SceneObject* parent);
    Engine::SceneObject* CreateStunEffect(Engine::Vec2 position);
    // Where an enemy's weapon knocked the player's out of the air: a burst and a short "Blocked!".
    void CreateClash(Engine::Vec2 position);
    Engine::SceneObject* CreateTag(Engine::Vec2 position, bool isDeadTag);
    Engine::SceneObject* CreateGoldTag(Engine::Vec2 position, int value, bool sign);
    // Gold the player standing at `position` gains or loses, beside its health bar: rising from
    // over its head, the value would run through the health number.
    Engine::SceneObject* CreatePlayerGoldTag(Engine::Vec2 position, int value, bool sign);
    // The health a hit took, floating up from over the fighter standing at `position`.
    Engine::SceneObject* CreateDamageTag(Engine::Vec2 position, int damage, bool onPlayer);

    float AutoPoolTime() const;

    // Beside a standing fighter's head, clear of its health bar, the gold and the marks.
    static constexpr Engine::Vec2 DAMAGE_TAG_OFFSET{1.6f, 3.8f};
    // Right of the player's health bar (4.6 wide at 5.5 over its feet), level with it.
    static constexpr Engine::Vec2 PLAYER_GOLD_TAG_OFFSET{4.0f, 4.9f};
    // Just over the meeting point, so the burst does not cover it.
    static constexpr Engine::Vec2 BLOCKED_TAG_OFFSET{0, 1.2f};

private:
    Engine::SceneObject* GoldTagAt(Engine::Vec2 position, int value, bool sign);
    Engine::SceneObject* Launch(const std::vector<Engine::Template>& list, int id, const Engine::Transform& initTrans,
                                float force, Role::BaseRole* owner);
};

} // namespace Valdrin::Manager

namespace Valdrin::Misc {

// A floating mark or value above a fighter; it rises, fades and returns to its pool.
class Tag : public Engine::Component {
public:
    bool haveText = false;
    Engine::Ref<Engine::WorldText> valueText;
    bool haveArtwork = false;
    Engine::Ref<Engine::SceneObject> artwork;
    float RiseHeight = 1.6f;
    float Lifetime = 0.9f;

    void SetValue(int value, bool isPositive);
    void AutoPool();

protected:
    void OnEnabled() override;
};

} // namespace Valdrin::Misc
