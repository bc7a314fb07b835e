#pragma once

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class b2World;

namespace Engine {

class Collider;
class ContactTracker;
class HingeJoint;
class RigidBody;

// Where a ray first met a collider.
struct RayHit {
    Collider* Hit = nullptr;
    Vec2 Point;
    // 0 at the ray's start, 1 at its end.
    float Fraction = 0;
};

// The Box2D world of a scene, stepped by the World at the fixed rate (register it with
// world.SetFixedStepper). Gravity (0, -9.81) m/s^2. It belongs to the World that is current when
// it is made; bodies, colliders and joints of that World join it when they become live, and
// those already live when it is made are adopted.
//
// One step: (a) bring Box2D in line with the scene: colliders waiting for a body, colliders that
// moved to another body or changed scale or layer, dynamic bodies whose transform was set
// (teleport), kinematic bodies given the velocity that takes them to their transform, static
// bodies moved to theirs; (b) b2World::Step(dt, 8, 3); (c) dynamic bodies write their world pose
// to their transform, parents before children; (d) own overlap tests: colliders with
// DetectNonDynamic against other non-dynamic bodies, and the triggers of bullet bodies swept
// along the step; (e) contact callbacks, never from inside Box2D (see ContactTracker).
//
// Timing: Box2D reports a touch at the step after the shapes first overlap (it tests contacts
// before it moves the bodies); the own tests of (d) report in the step itself. A pair reported
// by both is reported once.
//
// Box2D only runs inside Step, so game code (contact callbacks included) may create, destroy,
// switch off, retype or reparent anything at any time; changes take effect at once or at the
// next step.
//
// Collision layers: SceneObject::Layer() 0..31, every pair colliding by default. Box2D's filter
// bits are 16 wide, so the 32 x 32 table is applied through a contact filter.
class PhysicsWorld : public FixedStepper {
public:
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr int LAYER_COUNT = 32;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    // A kinematic body that has to cover more than this in one step jumps instead of sweeping
    // (Box2D caps a step's travel at 2 m and a quarter turn).
    static constexpr float KINEMATIC_MAX_TRAVEL = 1.5f; // m per step
    static constexpr float KINEMATIC_MAX_TURN = 80.0f;  // deg per step

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The newest physics world alive, or null.
    static PhysicsWorld* Current();
    // The newest physics world of that World (or, failing one, the newest made while no World
    // existed), or null.
    static PhysicsWorld* For(const World& world);

    void Step(float dt) override;
    uint64_t StepCount() const { return _stepCount; }
    // Wall time spent inside Box2D's own step (b2World::Step) over every step so far, once
    // TimeBox2D is on: what a benchmark weighs the whole game step against. Off by default, since
    // in a page each clock read crosses into JavaScript.
    void TimeBox2D(bool on) { _timeBox2D = on; }
    double Box2DSeconds() const { return _box2dSeconds; }

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // Appends the colliders (triggers included, each once) whose shape overlaps the circle or
    // contains the point, on layers in the mask; returns how many were added.
    int OverlapCircle(Vec2 center, float radius, std::vector<Collider*>& out,
                      uint32_t layerMask = ALL_LAYERS) const;
    int OverlapPoint(Vec2 point, std::vector<Collider*>& out, uint32_t layerMask = ALL_LAYERS) const;
    // Appends the colliders (triggers included, each once) that the segment from `from` to `to`
    // crosses into, nearest first, on layers in the mask; returns how many were added. A shape
    // the segment starts inside is not crossed into (OverlapPoint finds it).
    int RayCast(Vec2 from, Vec2 to, std::vector<RayHit>& out, uint32_t layerMask = ALL_LAYERS) const;

private:
    friend class RigidBody;
    friend class Collider;
    friend class HingeJoint;
    class Filter;
    class Goodbye;

    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);

    void BindCollider(Collider& collider);
    void UnbindCollider(Collider& collider);
    void CreateFixtures(Collider& collider);
    void DestroyFixtures(Collider& collider);
    void RebuildFixtures(Collider& collider);
    void TryConnect(HingeJoint& joint);
    void Disconnect(HingeJoint& joint);
    void ConnectWaitingJoints();

    void SyncColliders();
    void SyncBodies(float dt);
    void WriteBack();
    void DetectNonDynamicOverlaps();
    void SweepBulletTriggers();
    bool ShouldCollide(const Collider& a, const Collider& b) const;

    std::unique_ptr<b2World> _world;
    std::unique_ptr<Filter> _filter;
    std::unique_ptr<Goodbye> _goodbye;
    std::unique_ptr<ContactTracker> _contacts;
    uint32_t _layerMasks[LAYER_COUNT];
    std::vector<RigidBody*> _bodies;
    std::vector<Collider*> _colliders;
    std::vector<HingeJoint*> _joints;
    // Every body, parents before children (see WriteBack), while _writeOrderValid and no
    // transform changed parent since Transform::Reparents() read _writeOrderReparents.
    std::vector<RigidBody*> _writeOrder;
    std::vector<size_t> _depthStarts;
    bool _writeOrderValid = false;
    uint64_t _writeOrderReparents = 0;
    struct SweptHit;
    std::vector<SweptHit> _sweptHits;
    uint64_t _stepCount = 0;
    double _box2dSeconds = 0;
    bool _timeBox2D = false;
    // Compared, never followed: the World may go first.
    const World* _owner = nullptr;
    PhysicsWorld* _previous = nullptr;
};

} // namespace Engine
