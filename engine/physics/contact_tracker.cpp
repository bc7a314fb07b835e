/*
 * Queues Box2D's begin and end callbacks and turns them, with the world's own overlap tests, into
 * enter and exit calls per collider pair. Queue stores each event with its serials, and a sample
 * for a begin. Deliver folds the batch into Pair records, compares the overlap flags, then calls
 * the recipients of the pairs that changed. The overlap calls go in order: BeginOverlapPass,
 * ReportOverlap for each find, Deliver. Pairs are found through a hash table of indices into
 * _pairs, so that table is rebuilt whenever pairs are removed.
 */
#include "engine/physics/contact_tracker.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

#include <box2d/box2d.h>

#include <algorithm>

namespace Engine {

namespace {

Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// The point is in world space and stays; only the two directions turn round when seen from the
// other side.
ContactSample Flipped(const ContactSample& s) {
    return {s.Point, -s.Normal, -s.RelativeVelocity};
}

ContactSample SampleOf(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactSample s;
    b2Vec2 point;
    b2Vec2 normal(0, 0);
    const int count = contact->GetManifold()->pointCount;
    if (!fa->IsSensor() && !fb->IsSensor() && count > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        point.SetZero();
        for (int i = 0; i < count; ++i)
            point += wm.points[i];
        point *= 1.0f / static_cast<float>(count);
        normal = wm.normal;
    } else {
        // Sensors get no manifold: take the middle of where the two boxes overlap.
        const b2AABB& a = fa->GetAABB(contact->GetChildIndexA());
        const b2AABB& b = fb->GetAABB(contact->GetChildIndexB());
        b2Vec2 lower = b2Max(a.lowerBound, b.lowerBound);
        b2Vec2 upper = b2Min(a.upperBound, b.upperBound);
        point = 0.5f * (lower + upper);
        normal = b.GetCenter() - a.GetCenter();
        // Box2D leaves a vector of almost no length as it is, so boxes with the same centre give a
        // zero normal, not a unit one.
        normal.Normalize();
    }
    const b2Vec2 rel = fb->GetBody()->GetLinearVelocityFromWorldPoint(point) -
                       fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
    s.Point = {point.x, point.y};
    s.Normal = {normal.x, normal.y};
    s.RelativeVelocity = {rel.x, rel.y};
    return s;
}

} // namespace

ContactTracker::ContactTracker() {
    _events.reserve(256);
    _batch.reserve(256);
    _pairs.reserve(256);
    // The size must stay a power of two, as the probes wrap with size - 1 as a mask.
    _slots.assign(512, -1);
    _changed.reserve(256);
}

void ContactTracker::BeginContact(b2Contact* contact) {
    Queue(contact, true);
}

void ContactTracker::EndContact(b2Contact* contact) {
    Queue(contact, false);
}

void ContactTracker::Queue(b2Contact* contact, bool begin) {
    Collider* a = ColliderOf(contact->GetFixtureA());
    Collider* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    Event& e = _events.emplace_back();
    e.A.Reset(a);
    e.B.Reset(b);
    // Serials are kept beside the refs so that an end still finds its pair when a collider is gone
    // by delivery.
    e.SerialA = a->Serial();
    e.SerialB = b->Serial();
    e.Begin = begin;
    // Sampled now, as the b2Contact may no longer exist at delivery.
    if (begin) e.Sample = SampleOf(contact);
}

size_t ContactTracker::Hash(uint64_t a, uint64_t b) {
    // Ordering the serials first gives (3, 7) and (7, 3) the same hash.
    const uint64_t lo = a < b ? a : b;
    const uint64_t hi = a < b ? b : a;
    uint64_t h = lo * 0x9E3779B97F4A7C15ull ^ (hi + 0x632BE59BD9B4E019ull + (lo << 6) + (lo >> 2));
    h ^= h >> 29;
    return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ull);
}

int ContactTracker::FindPair(uint64_t a, uint64_t b) const {
    const size_t mask = _slots.size() - 1;
    // Linear probing ends at an empty slot, and there is one because the table is at most half
    // full.
    for (size_t s = Hash(a, b) & mask;; s = (s + 1) & mask) {
        const int i = _slots[s];
        if (i < 0) return -1;
        const Pair& p = _pairs[static_cast<size_t>(i)];
        if ((p.SerialA == a && p.SerialB == b) || (p.SerialA == b && p.SerialB == a)) return i;
    }
}

void ContactTracker::IndexPair(int index) {
    // The new pair is already in _pairs, so the rebuild places it too. With 512 slots, the 257th
    // pair doubles the table to 1024.
    if (_pairs.size() * 2 > _slots.size()) {
        _slots.assign(_slots.size() * 2, -1);
        RebuildIndex();
        return;
    }
    const Pair& p = _pairs[static_cast<size_t>(index)];
    const size_t mask = _slots.size() - 1;
    size_t s = Hash(p.SerialA, p.SerialB) & mask;
    while (_slots[s] >= 0) s = (s + 1) & mask;
    _slots[s] = index;
}

void ContactTracker::RebuildIndex() {
    std::fill(_slots.begin(), _slots.end(), -1);
    const size_t mask = _slots.size() - 1;
    for (size_t i = 0; i < _pairs.size(); ++i) {
        size_t s = Hash(_pairs[i].SerialA, _pairs[i].SerialB) & mask;
        while (_slots[s] >= 0) s = (s + 1) & mask;
        _slots[s] = static_cast<int>(i);
    }
}

int ContactTracker::FindOrAddPair(Collider& a, Collider& b, uint64_t serialA, uint64_t serialB) {
    if (const int found = FindPair(serialA, serialB); found >= 0) return found;
    // The older collider comes first, whatever order Box2D found the pair in.
    const bool swap = serialB < serialA;
    Pair& p = _pairs.emplace_back();
    p.SerialA = swap ? serialB : serialA;
    p.SerialB = swap ? serialA : serialB;
    p.A.Reset(swap ? &b : &a);
    p.B.Reset(swap ? &a : &b);
    const int index = static_cast<int>(_pairs.size() - 1);
    IndexPair(index);
    return index;
}

void ContactTracker::MarkChanged(int index) {
    Pair& p = _pairs[static_cast<size_t>(index)];
    // Listed once however many events it had, at the place of its first change.
    if (p.Changed) return;
    p.Changed = true;
    _changed.push_back(index);
}

void ContactTracker::BeginOverlapPass() {
    // Only the Seen flags are cleared; Overlap and Swept keep the last delivered state for Deliver
    // to compare with.
    for (Pair& p : _pairs) {
        p.OverlapSeen = false;
        p.SweptSeen = false;
    }
}

void ContactTracker::ReportOverlap(Collider& a, Collider& b, const ContactSample& sample, bool swept) {
    int index = FindOrAddPair(a, b, a.Serial(), b.Serial());
    Pair& p = _pairs[static_cast<size_t>(index)];
    // Only the first finding of a new contact sets the sample; later ones must not overwrite what
    // began it.
    if (!p.Touching() && !p.OverlapSeen && !p.SweptSeen && !p.Delivered)
        p.Sample = p.SerialA == a.Serial() ? sample : Flipped(sample);
    if (swept)
        p.SweptSeen = true;
    else
        p.OverlapSeen = true;
}

bool ContactTracker::IsTouching(const Collider& a, const Collider& b) const {
    int index = FindPair(a.Serial(), b.Serial());
    if (index < 0) return false;
    const Pair& p = _pairs[static_cast<size_t>(index)];
    return p.Touching() || p.OverlapSeen || p.SweptSeen;
}

void ContactTracker::Deliver() {
    // Events raised by the callbacks below (a collider switched off in reaction) wait for the
    // next delivery.
    _batch.clear();
    std::swap(_batch, _events);

    for (const Event& e : _batch) {
        int index = FindPair(e.SerialA, e.SerialB);
        if (index < 0) {
            // An end without a known pair has nothing to undo.
            if (!e.Begin) continue;
            Collider* a = e.A.Get();
            Collider* b = e.B.Get();
            if (!a || !b) continue; // began and died before anyone could hear it
            index = FindOrAddPair(*a, *b, e.SerialA, e.SerialB);
        }
        Pair& p = _pairs[static_cast<size_t>(index)];
        if (e.Begin) {
            if (!p.Touching() && !p.Delivered)
                p.Sample = p.SerialA == e.SerialA ? e.Sample : Flipped(e.Sample);
            // Counts contacts between pieces: a capsule touching with a circle and its box stands
            // at 2, and one end leaves it touching at 1. An end and a new begin go 1, 0, 1, so
            // nothing is delivered.
            ++p.Count;
        } else if (p.Count > 0) {
            --p.Count;
        }
        MarkChanged(index);
    }
    // Own tests raise no events, so every pair is compared here.
    for (size_t i = 0; i < _pairs.size(); ++i) {
        Pair& p = _pairs[i];
        if (p.Overlap != p.OverlapSeen || p.Swept != p.SweptSeen) {
            p.Overlap = p.OverlapSeen;
            p.Swept = p.SweptSeen;
            MarkChanged(static_cast<int>(i));
        }
    }

    // Indices stay valid: nothing below adds pairs, callbacks only queue events.
    for (int index : _changed) {
        Pair& p = _pairs[static_cast<size_t>(index)];
        p.Changed = false;
        const bool touching = p.Touching();
        if (touching && !p.Delivered)
            DeliverEnter(p);
        else if (!touching && p.Delivered)
            DeliverExit(p);
    }
    _changed.clear();
    // _changed must be empty by now, because erasing shifts the indices it holds. A pair still
    // touching whose enter was dropped stays, and gets another try when it next changes.
    if (std::erase_if(_pairs, [](const Pair& p) { return !p.Touching() && !p.Delivered; }) > 0) RebuildIndex();
    _batch.clear();
}

void ContactTracker::DeliverSide(Collider& self, Collider& other, const ContactSample& s, int kind) {
    auto stillOn = [&] { return self.IsLive() && !other.IsDestroyed(); };
    if (!stillOn()) return;
    const Contact contact{&self, &other, s.Point, s.Normal, s.RelativeVelocity};
    SceneObject& first = self.Object();
    World& world = first.GetWorld();
    world.DeliverContact(first, contact, kind);
    // The object's callbacks may have switched self off or destroyed other.
    if (!stillOn()) return;
    // The body the shape is on; null for an implicit static body or a collider left waiting.
    RigidBody* body = self._body;
    if (body && &body->Object() != &first) world.DeliverContact(body->Object(), contact, kind);
}

void ContactTracker::DeliverEnter(Pair& p) {
    Collider* a = p.A.Get();
    Collider* b = p.B.Get();
    // Either side gone before the pair's turn: the contact is stale and nobody hears it.
    if (!a || !b || !a->IsLive() || !b->IsLive()) return;
    p.Delivered = true;
    // Remembered for the exit, since SetTrigger may change the colliders in between.
    p.DeliveredTrigger = a->IsTrigger() || b->IsTrigger();
    const int kind = p.DeliveredTrigger ? World::TRIGGER_ENTER : World::COLLISION_ENTER;
    const ContactSample sample = p.Sample;
    DeliverSide(*a, *b, sample, kind);
    DeliverSide(*b, *a, Flipped(sample), kind);
}

void ContactTracker::DeliverExit(Pair& p) {
    p.Delivered = false;
    // A solid contact ends without a call; clearing Delivered is enough to let it enter again.
    if (!p.DeliveredTrigger) return;
    Collider* a = p.A.Get();
    Collider* b = p.B.Get();
    if (!a || !b) return;
    const ContactSample sample = p.Sample;
    DeliverSide(*a, *b, sample, World::TRIGGER_EXIT);
    DeliverSide(*b, *a, Flipped(sample), World::TRIGGER_EXIT);
}

void ContactTracker::Clear() {
    _events.clear();
    _batch.clear();
    _pairs.clear();
    // Rebuilt after _pairs is emptied, which leaves each slot at -1.
    RebuildIndex();
    _changed.clear();
}

} // namespace Engine
