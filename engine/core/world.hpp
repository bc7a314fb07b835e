#pragma once

#include "engine/core/event.hpp"
#include "engine/core/frame_poller.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/timing/clock.hpp"
#include "engine/timing/interval_timer.hpp"
#include "engine/timing/routine.hpp"
#include "engine/timing/scheduler.hpp"
#include "engine/timing/tween.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// An authored scene object that is copied to make instances: in this engine a named recipe
// that builds the object's components and children on a fresh root.
struct Template {
    std::string Name;
    std::function<void(SceneObject& root)> Build;
};

// A scene is built by code: a named recipe run on an emptied world.
using SceneBuilder = std::function<void(World&)>;

// Reports the progress of an asynchronous scene load.
struct SceneLoadOperation {
    std::string SceneName;
    bool IsDone = false;
    float Progress = 0;
};

// Something stepped at the fixed physics rate, before the contact callbacks are delivered.
class FixedStepper {
public:
    virtual ~FixedStepper() = default;
    virtual void Step(float dt) = 0;
};

// Owns every scene object, the clock and the timing facilities, and runs the frame.
//
// Frame order: fixed steps (OnFixedStep, physics step, contact callbacks) -> input poll ->
// OnFirstFrame / OnFrame -> routines -> delayed calls, interval timers, tweens -> OnLateFrame ->
// end-of-frame routines -> deferred destruction -> pending scene load. Drawing happens after.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running (the newest one alive). Game code that has no object at
    // hand (singleton lookup, routine waits) reaches it here.
    static World& Current();
    static bool HasCurrent();

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    Scheduler& GetScheduler() { return _scheduler; }
    IntervalTimers& GetTimers() { return _timers; }
    Tweens& GetTweens() { return _tweens; }
    RoutineRunner& GetRoutines() { return _routines; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const Template& t, Vec2 position = {}, float rotation = 0,
                             SceneObject* parent = nullptr, bool active = true);
    // Marks the object (and everything under it) destroyed at once; the callbacks and freeing
    // happen at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Asked about every descendant of an object being destroyed, before anything is marked: a
    // handler that returns true has taken the descendant out of the tree (a pool takes its
    // members back), so it survives its old parent.
    using DestroyInterceptor = std::function<bool(SceneObject& descendant)>;
    void SetDestroyInterceptor(DestroyInterceptor interceptor) { _interceptor = std::move(interceptor); }
    // Keeps the object's root alive across scene loads.
    void MarkPersistent(SceneObject& object);
    // Gives an object made ahead of its use (a pool's prewarmed instance) the place it would have
    // if it were made now: it and everything under it move to the end of the object list and take
    // new creation and attach numbers (so the frame's callbacks and contact delivery order them
    // among the newest), and the tweens made on them move to where a tween made now would go,
    // each group keeping its own order. Only for an object nothing of which has been live yet:
    // an active one is left alone. Other work its creation started is not moved.
    void Renew(SceneObject& root);

    template <class T>
    T* FindComponent() const {
        // Components of objects built but not yet created count too: a manager looked up while
        // its scene is still being built is the one the scene placed, not a new empty one.
        for (auto& o : _objects) {
            if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
            if (T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    SceneObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _scenes.count(name) > 0; }
    // Scenes are numbered in the order they were registered; an unknown index gives "".
    std::string SceneNameAt(int index) const;
    // Replaces the current scene at the end of this frame (at once when no frame is running).
    bool LoadScene(const std::string& name);
    // Starts loading; the scene replaces the current one at the end of the next frame.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeScene; }
    Event<const std::string&> OnSceneLoaded;

    void SetFixedStepper(FixedStepper* stepper) { _stepper = stepper; }
    void SetInputPoller(FramePoller* poller) { _poller = poller; }

    void Frame(float unscaledDelta);
    // Focus lost (true) or regained (false): every live component hears it.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return _appPaused; }
    // Tells every live component the application quits, then asks the host to stop.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }

    // Contact delivery for the physics layer: calls the hook on every live component of `object`.
    void DeliverContact(SceneObject& object, const Contact& contact, int kind);
    enum ContactKind { TRIGGER_ENTER = 0, TRIGGER_EXIT = 1, COLLISION_ENTER = 2 };

private:
    friend class SceneObject;
    friend class Component;

    void BeginBuild();
    void EndBuild();
    void QueueCreate(Component* c);
    void DestroyTree(SceneObject& o);
    void OfferDescendants(SceneObject& o);
    void FlushDestroyed();
    void FlushDestroyedWith(std::vector<Component*>& components, std::vector<SceneObject*>& roots,
                            std::vector<SceneObject*>& stack);
    void DoLoadScene(const std::string& name);
    static bool InFrameOrder(const Component* a, const Component* b);
    void AddLive(Component& c);
    void RemoveLive(Component& c);
    // Calls f on every live component, in object then attach order; `hook` skips those known
    // not to override that callback.
    template <class F>
    void ForEachLive(uint8_t hook, F&& f);

    Clock _clock;
    Scheduler _scheduler;
    IntervalTimers _timers;
    Tweens _tweens;
    RoutineRunner _routines{_clock};
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<Component*> _createQueue;
    // The live components per frame hook (fixed step, frame, late frame), in frame order, less
    // those found not to override it: a pass walks and copies only these. Most components
    // (shapes, colliders, bodies) have none of the three.
    static constexpr int HOOK_COUNT = 3;
    std::vector<Component*> _hookLive[HOOK_COUNT];
    static int HookIndex(uint8_t hook);
    // One snapshot per pass in progress: a pass can start another (a frame callback pausing the
    // application), and each keeps its own list. A deque, so a nested pass adding a list never
    // moves the lists of the passes around it.
    std::deque<std::vector<Component*>> _frameLists;
    size_t _passDepth = 0;
    // Scratch lists kept between frames so that destroying allocates nothing once warm.
    std::vector<Transform*> _offered;
    std::vector<Component*> _flushComponents;
    std::vector<SceneObject*> _flushRoots;
    std::vector<SceneObject*> _flushStack;
    bool _flushing = false;
    // Some object flagged for erasing since the last walk over all objects.
    bool _objectsMarked = false;
    int _buildDepth = 0;
    uint64_t _nextSequence = 0;
    bool _inFrame = false;
    bool _appPaused = false;
    bool _quitRequested = false;
    std::map<std::string, SceneBuilder> _scenes;
    std::vector<std::string> _sceneOrder;
    std::string _activeScene;
    std::string _pendingScene;
    std::shared_ptr<SceneLoadOperation> _pendingAsync;
    bool _asyncWaitedFrame = false;
    DestroyInterceptor _interceptor;
    FixedStepper* _stepper = nullptr;
    FramePoller* _poller = nullptr;
    World* _previous = nullptr;
};

} // namespace Engine
