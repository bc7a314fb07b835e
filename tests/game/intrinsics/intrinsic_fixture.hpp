#pragma once

#include "engine/pool/pool.hpp"
#include "game/intrinsics/intrinsic_weapon.hpp"
#include "tests/support/arena_fixture.hpp"
#include "tests/support/trace_capture.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Valdrin::Testing {

// The practice arena with the trace on, and throws of the intrinsic weapons whose arming a test
// decides.
class IntrinsicTest : public ArenaTest {
protected:
    void SetUp() override;

    // The trace events named `ev` written so far.
    std::vector<nlohmann::json> Events(const std::string& ev);
    // The `effect` events of one kind.
    std::vector<nlohmann::json> Effects(const std::string& type);
    // A throw of weapon `id` from a pooled object whose chance was set to `chance` first.
    Engine::SceneObject* ThrowWithChance(int id, int chance, Engine::Vec2 from, Engine::Vec2 direction,
                                         float force, Role::BaseRole* owner);
    Engine::SceneObject* ArmedThrow(int id, Engine::Vec2 from, Engine::Vec2 direction, float force,
                                    Role::BaseRole* owner) {
        return ThrowWithChance(id, 100, from, direction, force, owner);
    }
    // A spear thrown at the dummy's torso from 4 units to its left.
    Engine::SceneObject* ArmedAtDummy(int id);
    Weapon::IntrinsicWeapon* Intrinsic(Engine::SceneObject* o) {
        return o->GetComponent<Weapon::IntrinsicWeapon>();
    }
    bool InWeaponPool(Engine::SceneObject* o);
    static Engine::Pool& WeaponPool();
    // Only the named part of a fighter can be struck.
    void OnlyPart(Role::BaseRole& role, const char* keep);

    TraceCapture _trace;
};

} // namespace Valdrin::Testing
