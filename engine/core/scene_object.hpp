/*
 * Ties a transform and a list of owned components into one scene entity, and finds components by
 * type on it or along the hierarchy. AddComponent records the exact type and hands the component
 * to Attach; the lookups then use that type through ComponentCast. Searches over children and
 * parents walk the transforms and ask each one's object in turn.
 */
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/component_cast.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

// An entity of a scene: name, tag, active flag, transform and components. Created and
// destroyed only through the World.
class SceneObject : public Lifetime {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& GetWorld() const { return _world; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Whether the object survives scene loads (it or its root was marked persistent).
    bool IsPersistent() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* c = owned.get();
        // Set before Attach, which may run OnCreate: a lookup made from there can already use the
        // known type instead of a full dynamic_cast.
        c->_typeId = Detail::ComponentTypeId<T>();
        Attach(std::move(owned));
        return c;
    }
    // The first live component, in attach order, that is a T.
    template <class T>
    T* GetComponent() const {
        // Destruction is the one state checked here, so a component on an inactive object is found
        // too.
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    // Depth first, starting with this object: a match deep under the first child comes before one
    // directly on the second child.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->Object().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Appends to `out` without clearing it, parents before their children, so one vector can
    // gather from several roots.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : _transform.Children()) child->Object().GetComponentsInChildren(out);
    }
    // Starts with this object itself, then climbs, so the nearest match wins.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->Object().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void RefreshLiveTree();
    void OnParentChanged() { RefreshLiveTree(); }

    World& _world;
    std::string _name;
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _persistent = false;
    bool _destroyQueued = false;
    uint64_t _sequence = 0;
    Transform _transform;
    // Declared after _transform, so it is destroyed first: components hold a pointer to that
    // transform, which must still exist while their destructors run.
    std::vector<std::unique_ptr<Component>> _components;
};

// Defined here because it needs the complete SceneObject, which component.hpp cannot count on.
template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

} // namespace Engine
