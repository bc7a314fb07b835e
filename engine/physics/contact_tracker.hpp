#pragma once

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

namespace Engine {

class Collider;

// What was seen of a contact when it began, oriented from the pair's first collider to its
// second.
struct ContactSample {
    Vec2 Point;
    Vec2 Normal;
    Vec2 RelativeVelocity;
};

// Turns Box2D's begin/end callbacks and the physics world's own overlap tests into enter and
// exit callbacks per pair of colliders, delivered after the step.
//
// Box2D calls the listener during the step and also from outside it (destroying a fixture or
// body, switching a body's type or simulation ends its contacts at once); the tracker only
// queues then. Delivery works on the net change since the last delivery: a pair that ended and
// began again in between (a type switch, a reshaped collider) reports nothing, and a collider
// made of several pieces reports once. A pair is touching while Box2D has a touching contact
// between any of their pieces, or an own test found them overlapping this step.
//
// Rules of delivery (in the order the pairs changed; within a pair the collider made first hears
// first):
//  - enter: both colliders must still be live when the pair's turn comes, or the pair is
//    dropped; then each side's recipients (the collider's object, then its body's object if
//    different) are called while that side's collider is live and the other is not destroyed.
//    A collider switched off by an earlier recipient of the same pair does not stop the other
//    side from hearing the contact that really happened.
//  - exit: only after a trigger enter was delivered; same recipient rule, so a collider that was
//    switched off still lets the other side hear the exit, a destroyed one ends silently.
class ContactTracker : public b2ContactListener {
public:
    ContactTracker();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Own overlap tests of a step: start a pass, report each overlapping pair, then Deliver.
    // Swept overlaps (a bullet's trigger passing through) last for the step they were found in.
    void BeginOverlapPass();
    void ReportOverlap(Collider& a, Collider& b, const ContactSample& sample, bool swept);
    // Whether Box2D or an own test counts the pair as touching as of the last delivery or since.
    bool IsTouching(const Collider& a, const Collider& b) const;

    void Deliver();
    // Forgets everything (the physics world goes away).
    void Clear();

private:
    struct Event {
        Ref<Collider> A;
        Ref<Collider> B;
        uint64_t SerialA = 0;
        uint64_t SerialB = 0;
        bool Begin = false;
        ContactSample Sample;
    };
    struct Pair {
        uint64_t SerialA = 0;
        uint64_t SerialB = 0;
        Ref<Collider> A;
        Ref<Collider> B;
        int Count = 0;        // touching Box2D contacts between their pieces
        bool Overlap = false; // own non-dynamic test, as delivered
        bool OverlapSeen = false;
        bool Swept = false;
        bool SweptSeen = false;
        bool Delivered = false; // an enter went out and its exit has not
        bool DeliveredTrigger = false;
        bool Changed = false;
        ContactSample Sample;
        bool Touching() const { return Count > 0 || Overlap || Swept; }
    };

    int FindPair(uint64_t a, uint64_t b) const;
    int FindOrAddPair(Collider& a, Collider& b, uint64_t serialA, uint64_t serialB);
    // The pair index: open addressing on the two serials, slots holding indices into _pairs
    // (-1 empty), at most half full. Rebuilt when pairs go.
    static size_t Hash(uint64_t a, uint64_t b);
    void IndexPair(int index);
    void RebuildIndex();
    void MarkChanged(int index);
    void Queue(b2Contact* contact, bool begin);
    void DeliverEnter(Pair& pair);
    void DeliverExit(Pair& pair);
    static void DeliverSide(Collider& self, Collider& other, const ContactSample& sample, int kind);

    std::vector<Event> _events;
    std::vector<Event> _batch;
    std::vector<Pair> _pairs;
    std::vector<int> _slots;
    std::vector<int> _changed;
};

} // namespace Engine
