#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace Engine {

class PhysicsWorld;
class RigidBody;
class Transform;

// How a collider starts. Units: metres, kilograms.
struct ColliderDef {
    // A trigger (Box2D sensor) reports overlaps and pushes nothing.
    bool IsTrigger = false;
    // m, added to the shape in the collider object's local space.
    Vec2 Offset;
    // kg/m^2; with the area it gives the body's mass unless the body overrides it.
    float Density = 1;
    float Friction = 0.4f;
    // 0 = no bounce, 1 = elastic.
    float Restitution = 0;
    // Box2D makes no contacts between two bodies that are not dynamic. With this set the
    // collider, while its body is kinematic or static, is tested every step against the
    // colliders of the other kinematic and static bodies and reports enter and exit like any
    // contact (an animated blade against living fighters' kinematic parts).
    bool DetectNonDynamic = false;
};

// A shape on a rigid body. The body is AttachedBody(): the RigidBody on this object or its
// nearest parent; without one the collider gets a static body of its own at its object.
// The shape is placed by this object's pose relative to the body's object, and scaled by this
// object's world scale; both are read when the shape is made. It is made again when the scale
// changes (a growing weapon grows its collider), when the object is given another parent (it may
// belong to another body now) and when a nearer body appears. Moving a child collider relative
// to its body's object does not move the shape.
//
// Switching the component off removes the shape from the world and on again puts it back.
// Contacts reach the components of this object and of the body's object (see PhysicsWorld);
// the collision layer is the object's Layer().
class Collider : public Component {
public:
    ~Collider() override;

    const ColliderDef& Definition() const { return _def; }

    bool IsTrigger() const { return _def.IsTrigger; }
    // At run time too: a trigger switched off becomes solid at once, without a new enter.
    void SetTrigger(bool trigger);
    Vec2 Offset() const { return _def.Offset; }
    void SetOffset(Vec2 offset);
    void SetDensity(float density);
    void SetFriction(float friction);
    void SetRestitution(float restitution);
    bool DetectNonDynamic() const { return _def.DetectNonDynamic; }
    void SetDetectNonDynamic(bool detect) { _def.DetectNonDynamic = detect; }

    // The body this collider belongs to, or null when it has an implicit static body. A body that
    // exists but is switched off keeps its colliders out of the world until it is on again.
    RigidBody* AttachedBody() const;
    // True while the shape is in the physics world.
    bool IsInWorld() const { return _fixtureCount > 0; }
    // Whether a world point lies inside the shape (false while not in the world).
    bool OverlapPoint(Vec2 worldPoint) const;

protected:
    explicit Collider(ColliderDef def);

    // One convex piece of a shape in the collider object's local space, before Offset.
    struct Piece {
        bool IsCircle = false;
        Vec2 Points[8]; // circle: Points[0] is the centre
        int Count = 0;
        float Radius = 0;
        float DensityScale = 1;
    };
    static constexpr int MAX_PIECES = 3;
    // Fills up to MAX_PIECES pieces and returns how many.
    virtual int BuildPieces(Piece* out) const = 0;
    // Call after changing the shape's parameters.
    void Reshape();

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class RigidBody;

    // The pair key of contacts, and their delivery order (the older collider hears first): the
    // attach order, so a pool's prewarmed collider counts as made when it is first spawned.
    uint64_t Serial() const { return AttachOrder(); }

    ColliderDef _def;
    PhysicsWorld* _physics = nullptr;
    // Bound state: the attached body (null for the implicit static one) and the Box2D body
    // holding the fixtures.
    RigidBody* _body = nullptr;
    b2Body* _b2Body = nullptr;
    bool _implicitBody = false;
    bool _bound = false;
    bool _onOwnBody = false; // bound to the body on its own object
    b2Fixture* _fixtures[MAX_PIECES] = {};
    // A circle round each fixture's points, in its body's frame, made with the fixture: the
    // bullet sweep's quick reject reads it for every pair it weighs.
    struct PieceBound {
        Vec2 Centre;
        float Radius = 0;
    };
    PieceBound _pieceBounds[MAX_PIECES] = {};
    int _fixtureCount = 0;
    const Transform* _boundParent = nullptr;
    Vec2 _boundScale{1, 1};
    uint64_t _scaleCheckedAt = 0; // Transform::Changes() when the scale was last known to be it
    int _boundLayer = 0;
    Vec2 _implicitPosition;
    float _implicitRotation = 0;
};

// A rectangle centred on the object (plus Offset).
class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec2 size = {1, 1}, ColliderDef def = {});
    Vec2 Size() const { return _size; } // m, width and height
    void SetSize(Vec2 size);

protected:
    int BuildPieces(Piece* out) const override;

private:
    Vec2 _size;
};

class CircleCollider : public Collider {
public:
    explicit CircleCollider(float radius = 0.5f, ColliderDef def = {});
    float Radius() const { return _radius; } // m
    void SetRadius(float radius);

protected:
    int BuildPieces(Piece* out) const override;

private:
    float _radius;
};

// A stadium: every point within Radius of the segment from PointA to PointB (local space).
// Made of two circles and a box; contacts with its pieces are reported once for the collider.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider(Vec2 pointA, Vec2 pointB, float radius, ColliderDef def = {});
    Vec2 PointA() const { return _a; }
    Vec2 PointB() const { return _b; }
    float Radius() const { return _radius; }
    void SetShape(Vec2 pointA, Vec2 pointB, float radius);

protected:
    int BuildPieces(Piece* out) const override;

private:
    Vec2 _a;
    Vec2 _b;
    float _radius;
};

// A convex polygon of 3 to 8 points in local space (Box2D takes their convex hull; points past
// the eighth are ignored).
class PolygonCollider : public Collider {
public:
    explicit PolygonCollider(std::vector<Vec2> points, ColliderDef def = {});
    const std::vector<Vec2>& Points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);

protected:
    int BuildPieces(Piece* out) const override;

private:
    std::vector<Vec2> _points;
};

} // namespace Engine
