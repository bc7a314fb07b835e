/*
 * Brings up the gameplay scene on the test world and gives tests handles on what is in it. SetUp
 * opens the world, registers the scenes with the shipped configuration, loads one and runs it past
 * its opening; the lookups and Throw work on that running scene. Throw spawns from the weapon
 * pool, so a spear can start at any spot without a role throwing it.
 */
#include "tests/support/arena_fixture.hpp"

#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/scenes.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_names.hpp"
#include "tests/support/config_fixture.hpp"

namespace Valdrin::Testing {

std::vector<Role::EnemyRole*> LiveEnemies(Engine::World& world) {
    std::vector<Engine::SceneObject*> tagged;
    world.FindAllWithTag(Utilities::GameConst::ENEMY_TAG, tagged);
    std::vector<Role::EnemyRole*> alive;
    for (auto* o : tagged)
        if (auto* e = o->GetComponent<Role::EnemyRole>(); e && e->IsAlive()) alive.push_back(e);
    return alive;
}

void ArenaTest::SetUp() {
    OpenWorld();
    Content::RegisterScenes(*_world, &ShippedConfig(), {.BotPlayer = _botPlayer, .PracticeRange = true});
    _world->LoadScene(Utilities::GameConst::GAMEPLAY_SCENE);
    // The dummy walks on at its first frame; the player's bubble lasts 0.75 s.
    Frames(60);
}

Role::PlayerRole* ArenaTest::ThePlayer() { return Role::Player::Role(); }

Role::BaseRole* ArenaTest::TheDummy() {
    Engine::SceneObject* o = _world->FindWithTag(Utilities::GameConst::ENEMY_TAG);
    return o ? o->GetComponent<Role::BaseRole>() : nullptr;
}

Engine::SceneObject* ArenaTest::Throw(int id, Engine::Vec2 from, Engine::Vec2 direction, float force, Role::BaseRole* owner) {
    auto& pool = Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
    // Only the heading of the direction counts here, not its length: (0, 2) and (0, 1) both give
    // 90 degrees.
    float angle = std::atan2(direction.y, direction.x) * Engine::RAD_TO_DEG;
    Engine::SceneObject* o = pool.Spawn(Content::PlayerProjectiles()->Projectiles[static_cast<size_t>(id)].Prefab, from, angle);
    auto* weapon = o->GetComponent<Weapon::BaseWeapon>();
    weapon->SetOwner(owner);
    weapon->SetForce(force);
    return o;
}

Engine::Vec2 ArenaTest::PartPosition(Role::BaseRole& role, const char* part) {
    // A part name that is not found yields the role's own position.
    Engine::Transform* t = role.GetTransform().FindDeep(part);
    return t ? t->Position() : role.GetTransform().Position();
}

} // namespace Valdrin::Testing
