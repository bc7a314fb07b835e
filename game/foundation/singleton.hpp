#pragma once

#include "engine/core/world.hpp"

namespace Valdrin::Utilities {

namespace Detail {
// Finds the scene's copy of T or makes an empty one. A copy a scene placed counts even while
// that scene is still being built, so a manager reached early is never shadowed by a blank one.
template <class T>
T* FindOrCreate(const char* objectName) {
    auto& world = Engine::World::Current();
    if (T* found = world.FindComponent<T>()) return found;
    return world.CreateObject(objectName)->template AddComponent<T>();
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
            GetWorld().MarkPersistent(Object());
        } else {
            GetWorld().Destroy(&Object());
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
        auto& world = GetWorld();
        InitializationTime = static_cast<float>(world.GetClock().GameTime());
        world.MarkPersistent(Object());
        for (auto& o : world.Objects()) {
            if (o.get() == &Object() || o->IsDestroyed()) continue;
            if (T* other = o->template GetComponent<T>())
                if (other->InitializationTime < InitializationTime) world.Destroy(o.get());
        }
        if (!_instance) _instance.Reset(static_cast<T*>(this));
    }

    static inline Engine::Ref<T> _instance;
};

} // namespace Valdrin::Utilities
