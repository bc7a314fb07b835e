/*
 * Keeps collider settings and turns each shape into convex pieces for Box2D. Enabling hands the
 * collider to the PhysicsWorld, if there is one, and disabling or destruction takes it out again.
 * Setters store the new value first; trigger, friction and restitution are then set on the live
 * fixtures, while offset, density and shape changes go through Reshape, which asks the world to
 * rebuild the fixtures. BuildPieces gives the shape in the object's local space, before Offset.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Box2D cannot make a polygon thinner than its slop; tiny shapes are clamped to this.
constexpr float MIN_EXTENT = 0.01f;

} // namespace

Collider::Collider(ColliderDef def) : _def(def) {}

Collider::~Collider() {
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider::OnEnabled() {
    if (PhysicsWorld* physics = PhysicsWorld::For(GetWorld())) physics->AddCollider(*this);
}

void Collider::OnDisabled() {
    if (_physics) _physics->RemoveCollider(*this);
}

RigidBody* Collider::AttachedBody() const {
    return Object().GetComponentInParent<RigidBody>();
}

void Collider::SetTrigger(bool trigger) {
    _def.IsTrigger = trigger;
    for (int i = 0; i < _fixtureCount; ++i)
        _fixtures[i]->SetSensor(trigger);
}

void Collider::SetOffset(Vec2 offset) {
    _def.Offset = offset;
    Reshape();
}

void Collider::SetDensity(float density) {
    _def.Density = density < 0 ? 0 : density;
    // Density changes the body's mass, so it takes a rebuild rather than a fixture setter.
    Reshape();
}

void Collider::SetFriction(float friction) {
    _def.Friction = friction;
    for (int i = 0; i < _fixtureCount; ++i)
        _fixtures[i]->SetFriction(friction);
}

void Collider::SetRestitution(float restitution) {
    _def.Restitution = restitution;
    for (int i = 0; i < _fixtureCount; ++i)
        _fixtures[i]->SetRestitution(restitution);
}

void Collider::Reshape() {
    // Out of the world there is nothing to rebuild: the stored values wait until fixtures are
    // made.
    if (_physics && _fixtureCount > 0) _physics->RebuildFixtures(*this);
}

bool Collider::OverlapPoint(Vec2 worldPoint) const {
    for (int i = 0; i < _fixtureCount; ++i)
        if (_fixtures[i]->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

BoxCollider::BoxCollider(Vec2 size, ColliderDef def) : Collider(def), _size(size) {}

void BoxCollider::SetSize(Vec2 size) {
    _size = size;
    Reshape();
}

int BoxCollider::BuildPieces(Piece* out) const {
    // A size of {-2, 0} gives hx = 1 and hy = 0.005: the sign is dropped and the full extent, not
    // the half, is clamped.
    const float hx = std::max(std::abs(_size.x), MIN_EXTENT) * 0.5f;
    const float hy = std::max(std::abs(_size.y), MIN_EXTENT) * 0.5f;
    // IsCircle and DensityScale are left at their defaults, so the caller must pass fresh pieces.
    Piece& p = out[0];
    p.Points[0] = {-hx, -hy};
    p.Points[1] = {hx, -hy};
    p.Points[2] = {hx, hy};
    p.Points[3] = {-hx, hy};
    p.Count = 4;
    return 1;
}

CircleCollider::CircleCollider(float radius, ColliderDef def) : Collider(def), _radius(radius) {}

void CircleCollider::SetRadius(float radius) {
    _radius = radius;
    Reshape();
}

int CircleCollider::BuildPieces(Piece* out) const {
    Piece& p = out[0];
    p.IsCircle = true;
    p.Points[0] = {};
    p.Count = 1;
    // Here the radius itself is clamped, so the smallest circle is 0.02 m across.
    p.Radius = std::max(std::abs(_radius), MIN_EXTENT);
    return 1;
}

CapsuleCollider::CapsuleCollider(Vec2 pointA, Vec2 pointB, float radius, ColliderDef def)
    : Collider(def), _a(pointA), _b(pointB), _radius(radius) {}

void CapsuleCollider::SetShape(Vec2 pointA, Vec2 pointB, float radius) {
    _a = pointA;
    _b = pointB;
    _radius = radius;
    Reshape();
}

int CapsuleCollider::BuildPieces(Piece* out) const {
    const float r = std::max(std::abs(_radius), MIN_EXTENT);
    const Vec2 axis = _b - _a;
    const float length = axis.Length();
    // Points this close give no reliable direction to divide out below, so the capsule becomes one
    // circle at full density.
    if (length < MIN_EXTENT) {
        Piece& p = out[0];
        p.IsCircle = true;
        p.Points[0] = (_a + _b) * 0.5f;
        p.Count = 1;
        p.Radius = r;
        return 1;
    }
    // The end circles overlap the box by a half disc each: at half density the three pieces
    // weigh exactly what the stadium does.
    for (int i = 0; i < 2; ++i) {
        Piece& c = out[i];
        c.IsCircle = true;
        c.Points[0] = i == 0 ? _a : _b;
        c.Count = 1;
        c.Radius = r;
        // With r = 0.5 and length 2, the halved circles add 0.785 and the box 2, the stadium's
        // area of 2.785.
        c.DensityScale = 0.5f;
    }
    const Vec2 along = axis / length;
    // A quarter turn of the axis, r long. From (0, 0) to (2, 0) with r = 0.5 it is (0, 0.5), and
    // the corners run counter-clockwise from (0, -0.5).
    const Vec2 side{-along.y * r, along.x * r};
    Piece& box = out[2];
    box.Points[0] = _a - side;
    box.Points[1] = _b - side;
    box.Points[2] = _b + side;
    box.Points[3] = _a + side;
    box.Count = 4;
    return 3;
}

PolygonCollider::PolygonCollider(std::vector<Vec2> points, ColliderDef def)
    : Collider(def), _points(std::move(points)) {}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    _points = std::move(points);
    Reshape();
}

int PolygonCollider::BuildPieces(Piece* out) const {
    Piece& p = out[0];
    // Piece::Points has room for 8.
    const int n = static_cast<int>(std::min<size_t>(_points.size(), 8));
    if (n < 3) {
        // Not a polygon: stand in a small box so the object still has a shape.
        p.Points[0] = {-MIN_EXTENT, -MIN_EXTENT};
        p.Points[1] = {MIN_EXTENT, -MIN_EXTENT};
        p.Points[2] = {MIN_EXTENT, MIN_EXTENT};
        p.Points[3] = {-MIN_EXTENT, MIN_EXTENT};
        p.Count = 4;
        return 1;
    }
    for (int i = 0; i < n; ++i)
        p.Points[i] = _points[static_cast<size_t>(i)];
    p.Count = n;
    return 1;
}

} // namespace Engine
