#include "tests/game/intrinsics/intrinsic_fixture.hpp"

#include "engine/core/trace.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/game_const.hpp"
#include "tests/support/trace_reader.hpp"

#include <unistd.h>

#include <algorithm>

namespace Valdrin::Testing {

Engine::Pool& IntrinsicTest::WeaponPool() {
    return Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL);
}

void IntrinsicTest::SetUp() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    _tracePath = std::filesystem::temp_directory_path() /
                 ("valdrin_intrinsic_" + std::to_string(::getpid()) + "_" + name + ".jsonl");
    ASSERT_TRUE(Engine::Trace::Open(_tracePath));
    ArenaTest::SetUp();
    if (Role::PlayerRole* player = ThePlayer()) {
        player->Equipment()->RemoveShield();
        player->Equipment()->RemoveHelmet();
    }
    Frames(1);
}

void IntrinsicTest::TearDown() {
    ArenaTest::TearDown();
    Engine::Trace::Close();
    std::filesystem::remove(_tracePath);
}

std::vector<nlohmann::json> IntrinsicTest::Events(const std::string& ev) {
    return ReadTrace(_tracePath, ev);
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
    pool.Despawn(o);
    return Throw(id, from, direction, force, owner);
}

Engine::SceneObject* IntrinsicTest::ArmedAtDummy(int id) {
    Role::BaseRole* dummy = TheDummy();
    OnlyPart(*dummy, "Torso");
    Engine::Vec2 target = PartPosition(*dummy, "Torso") + Engine::Vec2{0, 0.05f};
    return ArmedThrow(id, target + Engine::Vec2{-4, 0.05f}, {1, 0}, 900, ThePlayer());
}

bool IntrinsicTest::InWeaponPool(Engine::SceneObject* o) {
    return !Engine::PoolManager::Current()->Get(Utilities::GameConst::WEAPON_POOL).IsSpawned(o);
}

void IntrinsicTest::OnlyPart(Role::BaseRole& role, const char* keep) {
    for (auto& part : role.BodyPart)
        if (part) part->EnableCollider(part->Object().Name() == keep);
}

} // namespace Valdrin::Testing
