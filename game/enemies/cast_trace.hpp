#pragma once

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "game/combat/enemy_role.hpp"

namespace Valdrin::Role {

// The trace line of an enemy's projectile leaving: which kind threw what.
inline void TraceCast(const EnemyRole& role, const Engine::SceneObject& projectile) {
    if (Engine::Trace::On())
        Engine::Trace::Emit("cast",
                            {{"kind", Utilities::ToString(role.type)}, {"projectile", projectile.Name()}});
}

} // namespace Valdrin::Role
