/*
 * Gives tests of intrinsic weapons their common steps on top of the arena fixture: throws with a
 * chosen chance, a clear shot at the dummy, and filters over the trace. Pool access goes through
 * the weapon pool of the current PoolManager.
 */
#include "tests/game/intrinsics/intrinsic_fixture.hpp"

#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_names.hpp"



namespace Valdrin::Testing {

Engine::Pool& IntrinsicTest::WeaponPool() {
    return Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
}

void IntrinsicTest::SetUp() {
    ArenaTest::SetUp();
    if (Role::PlayerRole* player = ThePlayer()) {
        player->Equipment()->RemoveShield();
        player->Equipment()->RemoveHelmet();
    }
    Frames(1);
}

std::vector<nlohmann::json> IntrinsicTest::Events(const std::string& ev) {
    return _trace.Events(ev);
}

std::vector<nlohmann::json> IntrinsicTest::Effects(const std::string& type) {
    std::vector<nlohmann::json> out;
    for (auto& e : Events("effect"))
        if (e["type"] == type) out.push_back(e);
    return out;
}

Engine::SceneObject* IntrinsicTest::ThrowWithChance(int id, int chance, Engine::Vec2 from,
                                                    Engine::Vec2 direction, float force,
                                                    Role::BaseRole* owner) {
    auto& pool = Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
    const auto& source = Content::PlayerProjectiles()->Projectiles[static_cast<size_t>(id)].Prefab;
    // The chance is read once per object: set it on the instance the throw will take out again.
    Engine::SceneObject* o = pool.Spawn(source, from, 0);
    if (auto* w = o->GetComponent<Weapon::IntrinsicWeapon>()) w->SetChance(chance);
    // Returned before the throw so that Throw can take this same instance with its chance already
    // set; a different instance would not carry the chosen chance.
    pool.Despawn(o);
    return Throw(id, from, direction, force, owner);
}

Engine::SceneObject* IntrinsicTest::ArmedAtDummy(int id) {
    Role::BaseRole* dummy = TheDummy();
    OnlyPart(*dummy, "Torso");
    // With the torso at (3, 1) the target is (3, 1.05) and the throw starts at (-1, 1.1), four
    // units to the left and flying right. The other colliders are off, so no other part of the
    // dummy can be hit.
    Engine::Vec2 target = PartPosition(*dummy, "Torso") + Engine::Vec2{0, 0.05f};
    return ArmedThrow(id, target + Engine::Vec2{-4, 0.05f}, {1, 0}, 900, ThePlayer());
}

bool IntrinsicTest::InWeaponPool(Engine::SceneObject* o) {
    return !Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL).IsSpawned(o);
}

void IntrinsicTest::OnlyPart(Role::BaseRole& role, const char* keep) {
    // Empty slots are skipped; a name that matches no part turns every collider off.
    for (auto& part : role.BodyPart)
        if (part) part->EnableCollider(part->Object().Name() == keep);
}

} // namespace Valdrin::Testing
