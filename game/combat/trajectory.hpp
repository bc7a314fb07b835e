#pragma once

#include "engine/core/math.hpp"

#include <vector>

namespace Valdrin::Control {

// The dotted preview of a throw: point k lies at start + k*B1 + k^2*B2, a parabola whose length
// grows with the force. With the spear's mass tuned to the physics step these are the spear's
// positions every 0.1414 s of flight.
void ComputeTrajectory(Engine::Vec2 start, Engine::Vec2 direction, float force, float originForce, float gravityY,
                       std::vector<Engine::Vec3>& out);

} // namespace Valdrin::Control
