/*
 * Plots the dotted arc of a throw and solves the same arc backwards for the force.
 * ComputeTrajectory adds up steps, while SolveTrajectoryForce uses their closed form, so the
 * factors written in the first must stay equal to the TRAJECTORY constants used by the second.
 */
#include "game/combat/trajectory.hpp"

#include <cmath>

namespace Valdrin::Control {

void ComputeTrajectory(Engine::Vec2 start, Engine::Vec2 direction, float force, float originForce, float gravityY,
                       std::vector<Engine::Vec3>& out) {
    out.clear();
    Engine::Vec2 d = direction.Normalized();
    Engine::Vec2 v = d * force;
    Engine::Vec2 a1{v.x / 5, v.y / 5};
    Engine::Vec2 b1 = a1 * 0.012f;
    Engine::Vec2 a2 = start;
    Engine::Vec2 b2{0, gravityY * 0.01f};
    // At force equal to originForce n is 8, which gives 4 points (i = 1, 3, 5, 7); at 2.5 times
    // that force n is 22 and gives 11. At a seventh of it or less n is not positive and the list
    // stays empty.
    float n = (force - originForce) * 14 / (originForce * 1.5f) + 8;
    if (n <= 0) return;
    for (int i = 1;; ++i) {
        if (i % 2 == 1) {
            // Adding the odd numbers builds the square: after three points the fall is 1 + 3 + 5 =
            // 9 times b2, the k^2 of the closed form.
            Engine::Vec2 p = a2 + b1 + b2 * static_cast<float>(i);
            out.push_back({p.x, p.y, 0});
            a2 = p;
        }
        if (!(static_cast<float>(i) < n)) break;
    }
}

TrajectorySolution SolveTrajectoryForce(Engine::Vec2 start, Engine::Vec2 direction, Engine::Vec2 target, float gravityY) {
    // Point k (k real) lies at start + k*F*c*d + k^2*g*f: eliminate k between x and y.
    const Engine::Vec2 d = direction.Normalized();
    const float dx = target.x - start.x, dy = target.y - start.y;
    if (d.x <= 0 || dx <= 0 || gravityY >= 0) return {};
    const float rise = dy - dx * d.y / d.x; // where the target lies against the launch line
    if (rise >= 0) return {};
    // Gravity and rise are both negative here, so the quotient under the root is positive.
    const float force = dx / (TRAJECTORY_STEP_PER_FORCE * d.x) * std::sqrt(gravityY * TRAJECTORY_FALL_PER_GRAVITY / rise);
    const float points = dx / (force * TRAJECTORY_STEP_PER_FORCE * d.x);
    return {force, points * TRAJECTORY_POINT_TIME};
}

} // namespace Valdrin::Control
