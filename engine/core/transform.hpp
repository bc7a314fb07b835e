#pragma once

#include "engine/core/math.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

// Position, rotation about z (degrees, counter-clockwise) and scale of a scene object,
// relative to its parent. World values are composed on demand by walking up the parents.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) { Rescale(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return _owner; }

    Vec2 LocalPosition() const { return _localPosition; }
    float LocalRotation() const { return _localRotation; }
    Vec2 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec2 p) {
        _localPosition = p;
        Touch();
    }
    void SetLocalRotation(float degrees) {
        _localRotation = degrees;
        Touch();
    }
    void SetLocalScale(Vec2 s) {
        _localScale = s;
        Rescale();
    }

    Vec2 Position() const;
    float Rotation() const;
    Vec2 LossyScale() const;
    void SetPosition(Vec2 world);
    void SetRotation(float worldDegrees);
    void SetPositionAndRotation(Vec2 world, float worldDegrees);
    // SetPositionAndRotation, then hands back what Position() and Rotation() now report (the
    // local pose kept may round the world one), composing the parents' rotation only once.
    void SetPositionAndRotationReadBack(Vec2& world, float& worldDegrees);

    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Vec2 TransformDirection(Vec2 localDir) const;
    // Unit vectors of the object's local x and y axes in the world.
    Vec2 Right() const { return RotateDegrees({1, 0}, Rotation()); }
    Vec2 Up() const { return RotateDegrees({0, 1}, Rotation()); }

    Transform* Parent() const { return _parent; }
    // Keeps the world pose by default, so a spear that sticks into a limb stays where it hit.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& Children() const { return _children; }
    // Room for this many children more than it has now, so later ones attach without allocating.
    void ReserveChildren(std::size_t more) { _children.reserve(_children.size() + more); }
    Transform* Find(std::string_view childName) const;
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Goes up with every change of any transform's local pose, scale or parent (every transform
    // made counts as one).
    static uint64_t Changes() { return s_changes; }
    // Whether this transform or one above it changed after Changes() read `changes`. If not,
    // its world pose and scale are what they were then, bit for bit: a caller that keeps them
    // need not compose them again.
    bool ChangedSince(uint64_t changes) const {
        for (const Transform* t = this; t; t = t->_parent)
            if (t->_changed > changes) return true;
        return false;
    }
    // ChangedSince for what the lossy scale depends on alone: a local scale or a parent. Most
    // moves are not rescales, so a collider that keeps its scale is not composed again.
    bool RescaledSince(uint64_t changes) const {
        for (const Transform* t = this; t; t = t->_parent)
            if (t->_rescaled > changes) return true;
        return false;
    }
    // Goes up whenever any transform gains, loses or changes its parent: depths in the tree
    // computed after it last read the same are still right.
    static uint64_t Reparents() { return s_reparents; }

private:
    friend class SceneObject;
    friend class World;
    void Detach();
    void Touch() { _changed = ++s_changes; }
    void Rescale() {
        Touch();
        _rescaled = _changed;
    }

    static inline uint64_t s_changes = 0;
    static inline uint64_t s_reparents = 0;

    // What the walks up the parents read every step (the parent, the change stamps, the local
    // pose) sits together, so each level of a walk touches as little memory as it can.
    SceneObject& _owner;
    Transform* _parent = nullptr;
    uint64_t _changed = 0;
    uint64_t _rescaled = 0;
    Vec2 _localPosition;
    float _localRotation = 0;
    Vec2 _localScale{1, 1};
    std::vector<Transform*> _children;
};

} // namespace Engine
