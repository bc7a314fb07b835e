#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace Valdrin::Utilities {

namespace Detail {
// The world's side of the singletons, out of line so that this header needs no World.
// The current world's first active object on which `get` finds a component, in creation order.
Engine::Component* FindInCurrentWorld(Engine::Component* (*get)(Engine::SceneObject&));
Engine::SceneObject& CreateInCurrentWorld(const char* objectName);
void MarkPersistent(Engine::Component& self);
void DestroyObject(Engine::Component& self);
float GameTime(const Engine::Component& self);
// Destroys every other live object of the world for which `older` holds.
void DestroyOthersWhere(Engine::Component& self, bool (*older)(Engine::SceneObject&, float), float time);

// Finds the scene's copy of T or makes an empty one. A copy a scene placed counts even while
// that scene is still being built, so a manager reached early is never shadowed by a blank one.
template <class T>
T* FindOrCreate(const char* objectName) {
    auto get = [](Engine::SceneObject& o) -> Engine::Component* { return o.template GetComponent<T>(); };
    if (Engine::Component* found = FindInCurrentWorld(get)) return static_cast<T*>(found);
    return CreateInCurrentWorld(objectName).template AddComponent<T>();
}
} // namespace Detail

// The newest copy becomes the instance; older copies stay alive but are no longer reachable.
// Lives only as long as its scene.
template <class T>
class Singleton : public Engine::Component {
public:
    static T& Instance() {
        if (!_instance) _instance.Reset(Detail::FindOrCreate<T>("Singleton"));
        return *_instance;
    }
    static bool HasInstance() { return static_cast<bool>(_instance); }

protected:
    void OnCreate() override { _instance.Reset(static_cast<T*>(this)); }

    static inline Engine::Ref<T> _instance;
};

// The base of every manager: the first copy is the instance and survives scene loads; every
// later copy removes its own scene object at creation.
template <class T>
class PersistentSingleton : public Engine::Component {
public:
    static T& Instance() {
        if (!_instance) _instance.Reset(Detail::FindOrCreate<T>("Manager"));
        return *_instance;
    }
    static bool HasInstance() { return static_cast<bool>(_instance); }

protected:
    // Overrides call this first and stop when IsInstance() is false (the copy is going away).
    void OnCreate() override {
        if (!_instance || _instance.Get() == this) {
            _instance.Reset(static_cast<T*>(this));
            Detail::MarkPersistent(*this);
        } else {
            Detail::DestroyObject(*this);
        }
    }
    bool IsInstance() const { return _instance.Get() == this; }

    static inline Engine::Ref<T> _instance;
};

// Survives scene loads; a newer copy removes every older one. The instance is set only if it
// was empty. (Nothing in the game derives from it; it completes the toolkit.)
template <class T>
class PersistentHumbleSingleton : public Engine::Component {
public:
    static T& Instance() {
        if (!_instance) _instance.Reset(Detail::FindOrCreate<T>("HumbleManager"));
        return *_instance;
    }
    static bool HasInstance() { return static_cast<bool>(_instance); }

    float InitializationTime = 0;

protected:
    void OnCreate() override {
        InitializationTime = Detail::GameTime(*this);
        Detail::MarkPersistent(*this);
        Detail::DestroyOthersWhere(
            *this,
            [](Engine::SceneObject& o, float time) {
                T* other = o.template GetComponent<T>();
                return other && other->InitializationTime < time;
            },
            InitializationTime);
        if (!_instance) _instance.Reset(static_cast<T*>(this));
    }

    static inline Engine::Ref<T> _instance;
};

} // namespace Valdrin::Utilities
