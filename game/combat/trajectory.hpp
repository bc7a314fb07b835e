#pragma once

#include "engine/core/math.hpp"

#include <vector>

namespace Valdrin::Control {

// The dotted preview of a throw: point k lies at start + k*B1 + k^2*B2, a parabola whose length
// grows with the force. With the spear's mass tuned to the physics step these are the spear's
// positions every 0.1414 s of flight.
void ComputeTrajectory(Engine::Vec2 start, Engine::Vec2 direction, float force, float originForce, float gravityY,
                       std::vector<Engine::Vec3>& out);

// Seconds of flight between two points of the preview (the spear's positions that far apart).
inline constexpr float TRAJECTORY_POINT_TIME = 0.14142136f;
// Point k lies at start + k * force * STEP * direction + k^2 * gravity * FALL.
inline constexpr float TRAJECTORY_STEP_PER_FORCE = 0.012f / 5;
inline constexpr float TRAJECTORY_FALL_PER_GRAVITY = 0.01f;

// The same parabola read backwards: the launch force that takes a throw leaving `start` along
// `direction` through `target`, and the seconds it takes to get there. Zero when no force
// does: the target is behind the throw, or on or above the line it leaves along.
struct TrajectorySolution {
    float Force = 0;
    float FlightTime = 0;
};
TrajectorySolution SolveTrajectoryForce(Engine::Vec2 start, Engine::Vec2 direction, Engine::Vec2 target, float gravityY);

} // namespace Valdrin::Control
