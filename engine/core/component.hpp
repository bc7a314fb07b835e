#pragma once

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

#include <cstdint>

namespace Engine {

class SceneObject;
class Transform;
class Collider;
class World;
class Routine;

// What a physics contact tells the components involved. Filled by the physics layer after the
// step, never from inside the physics engine's own callbacks.
struct Contact {
    Collider* Self = nullptr;  // the collider of the object receiving the callback
    Collider* Other = nullptr; // the collider it met
    Vec2 Point;
    Vec2 Normal;            // from Self towards Other
    Vec2 RelativeVelocity;  // Other's velocity minus Self's, at contact time
};

struct RoutineId {
    uint64_t Value = 0;
    explicit operator bool() const { return Value != 0; }
};

// A behaviour attached to a scene object.
//
// Lifecycle contract (pinned by a test; keep the two in step):
//  1. OnCreate      once, when the component is added. Inside a template or scene build it runs
//                   after the whole build finished, in the order the components were added, so
//                   every sibling component already exists.
//  2. OnEnabled     each time the component becomes live: created, enabled and its object active
//                   in the hierarchy. Runs right after OnCreate when that is already so; in a
//                   build, after every component of the build got its OnCreate.
//  3. OnFirstFrame  once, just before the component's first OnFrame (at the start of the next
//                   frame update it is live for).
//  4. per frame, in this order: OnFixedStep (before each fixed physics step, zero or more times),
//                   contact callbacks (after each step), OnFrame, then routines, delayed calls,
//                   timers and tweens, then OnLateFrame.
//  5. OnDisabled    each time it stops being live (disabled, object deactivated, destroyed).
//                   Its routines stop then, and so do its event subscriptions made with
//                   Event::SubscribeWhileLive (those made with Event::Subscribe end at destroy).
//  6. OnDestroyed   once, at the end of the frame in which it or its object was destroyed.
//                   Destruction is deferred, but the component reads as destroyed (every Ref to
//                   it is empty) from the moment Destroy is called, and gets no further frame
//                   or contact callbacks.
//  OnAppPause(paused) and OnAppQuit reach every live component when the application loses or
//  regains focus, and when it quits.
//
// Never read the wall clock in game code: time comes from the world's clock.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    // Inline, from pointers kept beside the object's: game code asks them millions of times a
    // fight, and SceneObject's definition cannot be seen from here.
    Transform& GetTransform() const { return *_transform; }
    World& GetWorld() const { return *_world; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Created, enabled, object active in the hierarchy and not destroyed.
    bool IsLive() const { return _live && !IsDestroyed(); }
    // A Widget: the canvases walk every component of their objects every frame, and this spares
    // them a type test of each.
    bool IsWidget() const { return _isWidget; }
    // The id of its exact type, recorded when it was added; 0 when not known (see ComponentCast).
    uint32_t TypeId() const { return _typeId; }

    template <class T>
    T* GetComponent() const;

    // Its place in attach order across its world (unique there); with its object's creation
    // order it decides the order of the frame's callbacks. World::Renew gives it a new one.
    uint64_t AttachOrder() const { return _sequence; }

    // Starts a routine hosted by this component. The routine has already run up to its first
    // wait when it gets here; it ends when it finishes, when stopped, when this component stops
    // being live, or when it is not live at a frame's routine pass.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    struct WidgetKind {};
    explicit Component(WidgetKind) : _isWidget(true) {}

    // Whether it gets OnLateFrame, from the next time it becomes live on (a pass in progress is
    // not changed): for one that overrides it but has a stretch of its life with nothing to do
    // there, which it would otherwise pay a call a frame for.
    void SetLateFrameWanted(bool wanted) { _skippedHooks = wanted ? 0 : LATE_FRAME_HOOK; }

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    // These three do nothing here; the first call of one that is not overridden tells the world
    // to stop making it (never call them as a base-class step).
    virtual void OnFixedStep() { _unusedHooks |= FIXED_STEP_HOOK; }
    virtual void OnFrame() { _unusedHooks |= FRAME_HOOK; }
    virtual void OnLateFrame() { _unusedHooks |= LATE_FRAME_HOOK; }
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}

private:
    friend class SceneObject;
    friend class World;

    static constexpr uint8_t FIXED_STEP_HOOK = 1;
    static constexpr uint8_t FRAME_HOOK = 2;
    static constexpr uint8_t LATE_FRAME_HOOK = 4;

    void RefreshLive();

    SceneObject* _object = nullptr;
    Transform* _transform = nullptr; // its object's
    World* _world = nullptr;         // its object's
    // Attach order across the world: with the object's own, the order of the frame's callbacks.
    uint64_t _sequence = 0;
    uint32_t _typeId = 0;
    uint8_t _unusedHooks = 0;
    // The hook lists of its world it sits in: taking it out of them searches only those.
    uint8_t _listedHooks = 0;
    // Hooks it overrides but does not want for now (SetLateFrameWanted).
    uint8_t _skippedHooks = 0;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;
    bool _firstFrameDone = false;
    bool _destroyCalled = false;
    bool _isWidget = false;
};

} // namespace Engine
