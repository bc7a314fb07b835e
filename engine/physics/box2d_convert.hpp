#pragma once

#include "engine/core/math.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/box2d.h>

// Conversions between the engine's types and Box2D's, for the physics layer's own files.
namespace Engine::Box2D {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline b2BodyType ToB2(BodyType type) {
    switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

} // namespace Engine::Box2D
