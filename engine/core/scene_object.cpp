/*
 * Attaches components to an object and passes changes of its active state down the hierarchy. A
 * change of the flag or of the parent ends in RefreshLiveTree, which refreshes the object's own
 * components before those of its children.
 */
#include "engine/core/scene_object.hpp"

#include "engine/core/world.hpp"

namespace Engine {

SceneObject::SceneObject(World& world, std::string name) : _world(world), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

// One inactive ancestor is enough to make the whole subtree below it inactive.
bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Object()._activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshLiveTree();
}

bool SceneObject::IsPersistent() const {
    const Transform* t = &_transform;
    while (t->Parent()) t = t->Parent();
    return t->Object()._persistent;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object = this;
    c->_transform = &_transform;
    c->_world = &_world;
    c->_sequence = ++_world._nextSequence;
    _components.push_back(std::move(component));
    // While the world is building, OnCreate is left to its queue; the links set above are already
    // valid by then.
    if (_world._buildDepth > 0) {
        _world.QueueCreate(c);
        return;
    }
    c->_created = true;
    c->OnCreate();
    // Comes after OnCreate, so the component is set up before its live state is worked out.
    c->RefreshLive();
}

void SceneObject::RefreshLiveTree() {
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshLive();
    const auto& children = _transform.Children();
    for (size_t i = 0; i < children.size(); ++i) children[i]->Object().RefreshLiveTree();
}

} // namespace Engine
