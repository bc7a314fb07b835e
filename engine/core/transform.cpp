/*
 * Converts between an object's local pose and the world, and keeps the parent and child links in
 * step. Only local values are stored here: world ones are worked out by climbing the parents, and
 * the world setters convert back to local before storing. Changes of position and rotation end in
 * Touch, and changes of parent in Rescale.
 */
#include "engine/core/transform.hpp"

#include "engine/core/scene_object.hpp"

#include <algorithm>

namespace Engine {

Vec2 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

// Angles are summed and not wrapped: 350 under a parent at 20 reads as 370.
float Transform::Rotation() const {
    return _parent ? _parent->Rotation() + _localRotation : _localRotation;
}

Vec2 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    Vec2 p = _parent->LossyScale();
    return {p.x * _localScale.x, p.y * _localScale.y};
}

// Scale, then turn, then move, one parent at a time. With scale 2, rotation 90 and position (5,
// 0), the point (1, 0) becomes about (5, 2).
Vec2 Transform::TransformPoint(Vec2 local) const {
    Vec2 scaled{local.x * _localScale.x, local.y * _localScale.y};
    Vec2 inParent = RotateDegrees(scaled, _localRotation) + _localPosition;
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first. An axis scaled to 0 cannot be
// undone and gives 0.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    Vec2 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    Vec2 unrotated = RotateDegrees(inParent - _localPosition, -_localRotation);
    return {_localScale.x != 0 ? unrotated.x / _localScale.x : 0,
            _localScale.y != 0 ? unrotated.y / _localScale.y : 0};
}

Vec2 Transform::TransformDirection(Vec2 localDir) const { return RotateDegrees(localDir, Rotation()); }

void Transform::SetPosition(Vec2 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(float worldDegrees) {
    _localRotation = _parent ? worldDegrees - _parent->Rotation() : worldDegrees;
    Touch();
}

void Transform::SetPositionAndRotation(Vec2 world, float worldDegrees) {
    SetPosition(world);
    SetRotation(worldDegrees);
}

void Transform::SetPositionAndRotationReadBack(Vec2& world, float& worldDegrees) {
    if (!_parent) {
        SetPositionAndRotation(world, worldDegrees);
        return;
    }
    const float parentRotation = _parent->Rotation();
    _localPosition = _parent->InverseTransformPoint(world);
    _localRotation = worldDegrees - parentRotation;
    Touch();
    // The trip to local and back may round, so the caller receives exactly what Position and
    // Rotation would now return. A root stores the values as given and skips this.
    world = _parent->TransformPoint(_localPosition);
    worldDegrees = parentRotation + _localRotation;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // Read before Detach, while the old parent still counts.
    Vec2 worldPos = Position();
    float worldRot = Rotation();
    Vec2 worldScale = LossyScale();
    Detach();
    _parent = parent;
    ++s_reparents;
    Rescale();
    if (parent) parent->_children.push_back(this);
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent of scale 4 needs a local scale of 0.5.
        Vec2 ps = parent ? parent->LossyScale() : Vec2{1, 1};
        _localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    }
    // Last, since the owner refreshes its live state from the new chain of parents.
    _owner.OnParentChanged();
}

void Transform::Detach() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    ++s_reparents;
    Rescale();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : _children)
        if (c->_owner.Name() == childName) return c;
    return nullptr;
}

// Searches each child's whole subtree before the next sibling.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : _children) {
        if (c->_owner.Name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

// A transform is not a child of itself, which is why SetParent tests for that case separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

} // namespace Engine
