#include "engine/core/world.hpp"

#include "engine/core/trace.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Engine {

namespace {
World* s_current = nullptr;
}

// Worlds stack up through _previous, so they must be destroyed in reverse order of creation for
// s_current to name a living one.
World::World() : _previous(s_current) { s_current = this; }

World::~World() {
    for (auto& o : _objects)
        if (!o->GetTransform().Parent()) Destroy(o.get());
    FlushDestroyed();
    // Worlds need not end newest first (a test's fixture world may outlive one made later):
    // one that is not current leaves the chain where it stands.
    if (s_current == this) {
        s_current = _previous;
        return;
    }
    for (World* w = s_current; w; w = w->_previous)
        if (w->_previous == this) {
            w->_previous = _previous;
            return;
        }
}

World& World::Current() {
    if (!s_current) {
        std::fputs("Engine: no world exists\n", stderr);
        std::abort();
    }
    return *s_current;
}

bool World::HasCurrent() { return s_current != nullptr; }

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = owned.get();
    o->_sequence = ++_nextSequence;
    if (parent) o->_transform.SetParent(&parent->_transform, false);
    _objects.push_back(std::move(owned));
    return o;
}

SceneObject* World::Instantiate(const Template& t, Vec2 position, float rotation, SceneObject* parent, bool active) {
    // The build stays open until the pose is set, so a queued component's OnCreate finds the
    // recipe finished and the object at its given world position. Within an outer build it waits
    // for that one to end too.
    BeginBuild();
    SceneObject* o = CreateObject(t.Name, parent);
    o->_activeSelf = active;
    if (t.Build) t.Build(*o);
    o->_transform.SetPositionAndRotation(position, rotation);
    EndBuild();
    return o;
}

void World::BeginBuild() { ++_buildDepth; }

void World::QueueCreate(Component* c) { _createQueue.push_back(c); }

void World::EndBuild() {
    // Nested builds only count down: with one Instantiate inside another the depth goes 2, 1, 0,
    // and just the last step drains the queue.
    if (--_buildDepth > 0) return;
    std::vector<Component*> batch;
    // Swapped out first, since an OnCreate may open a build of its own, whose EndBuild drains
    // _createQueue while this batch is being walked.
    batch.swap(_createQueue);
    for (Component* c : batch) {
        if (c->IsDestroyed()) continue;
        c->_created = true;
        c->OnCreate();
    }
    // A second pass, so this call makes nothing live until the whole batch has been through
    // OnCreate.
    for (Component* c : batch) c->RefreshLive();
}

void World::DestroyTree(SceneObject& o) {
    o.MarkDestroyed();
    for (auto& c : o._components) c->MarkDestroyed();
    for (Transform* child : o._transform.Children()) DestroyTree(child->Object());
}

void World::OfferDescendants(SceneObject& o) {
    // A copy: a claimed child leaves the list while we walk it. Every level copies into the
    // same buffer, behind the levels above it.
    const size_t first = _offered.size();
    const auto& children = o._transform.Children();
    _offered.insert(_offered.end(), children.begin(), children.end());
    const size_t last = _offered.size();
    // Walks by index, because a deeper level may grow _offered and move its storage. With three
    // children at 0 to 2, the first one's own two go to 3 and 4 and are cut off again before index
    // 1 is read. Nothing below a claimed child is offered.
    for (size_t i = first; i < last; ++i) {
        SceneObject& child = _offered[i]->Object();
        if (child.IsDestroyed()) continue;
        if (_interceptor(child)) continue;
        OfferDescendants(child);
    }
    _offered.resize(first);
}

void World::Destroy(SceneObject* object) {
    if (!object || object->IsDestroyed()) return;
    // Offering has to come before DestroyTree: a claimed child has left the tree by then and is
    // not marked with it.
    if (_interceptor) OfferDescendants(*object);
    DestroyTree(*object);
    _destroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->MarkDestroyed();
    _componentDestroyQueue.push_back(component);
}

void World::MarkPersistent(SceneObject& object) {
    // The flag goes on the root because DoLoadScene tests it on parentless objects alone.
    Transform& root = object.GetTransform().Root();
    root.Object()._persistent = true;
}

void World::Renew(SceneObject& root) {
    if (root.IsDestroyed() || root.ActiveInHierarchy()) return;
    Transform& top = root.GetTransform();
    auto inTree = [&top](const SceneObject& o) {
        return &o.GetTransform() == &top || o.GetTransform().IsChildOf(top);
    };
    const uint64_t oldest = _nextSequence + 1; // every number given below is at least this
    // To the back of the list in their order, by rotating each one there: nothing is allocated
    // and the list stays in creation order.
    size_t end = _objects.size();
    // With A, R, B, K in the list and R, K in the tree, moving R gives A, B, K, R and moving K
    // gives A, B, R, K. The index stays put after a rotation, as the next object has slid into it;
    // `end` finishes at the first moved object, here 2.
    for (size_t i = 0; i < end;) {
        if (!inTree(*_objects[i])) {
            ++i;
            continue;
        }
        const auto at = _objects.begin() + static_cast<std::ptrdiff_t>(i);
        std::rotate(at, at + 1, _objects.end());
        --end;
    }
    for (size_t i = end; i < _objects.size(); ++i) _objects[i]->_sequence = ++_nextSequence;
    // Components in their attach order across the whole tree (a collider's contact order is
    // its attach order): the oldest number left below `oldest` each time. Trees are small.
    for (;;) {
        // With the counter at 21 after a lone root, components numbered 5, 9 and 7 become 22, 24
        // and 23. New numbers are not below `oldest`, so none is picked twice and the loop ends.
        Component* next = nullptr;
        for (size_t i = end; i < _objects.size(); ++i)
            for (const auto& c : _objects[i]->_components)
                if (c->_sequence < oldest && (!next || c->_sequence < next->_sequence)) next = c.get();
        if (!next) break;
        next->_sequence = ++_nextSequence;
    }
    _tweens.Requeue(root);
}

void World::FlushDestroyed() {
    if (_flushing) {
        // A destroy callback that loads a scene outside a frame lands here again.
        std::vector<Component*> components;
        std::vector<SceneObject*> roots;
        std::vector<SceneObject*> stack;
        // The outer flush is still walking the member lists, so the nested one brings its own.
        FlushDestroyedWith(components, roots, stack);
        return;
    }
    _flushing = true;
    FlushDestroyedWith(_flushComponents, _flushRoots, _flushStack);
    _flushing = false;
}

void World::FlushDestroyedWith(std::vector<Component*>& components, std::vector<SceneObject*>& roots,
                               std::vector<SceneObject*>& stack) {
    auto finish = [](Component& c) {
        // Set before the callbacks, so a flush nested in one of them does not finish this
        // component again.
        c._destroyCalled = true;
        c.RefreshLive(); // OnDisabled when it was live
        c.OnDestroyed();
    };
    // Callbacks may destroy more, which lands in the emptied queues, so rounds go on until one
    // adds nothing.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        // Swapped, not moved: the queues keep a capacity for the next destroys.
        components.clear();
        components.swap(_componentDestroyQueue);
        for (Component* c : components) {
            if (c->_destroyCalled) continue;
            finish(*c);
        }
        // Erasing frees the component, so it waits until the whole batch has had its callbacks.
        for (Component* c : components) {
            auto& list = c->_object->_components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        roots.clear();
        roots.swap(_destroyQueue);
        stack.clear();
        for (SceneObject* root : roots) {
            stack.push_back(root);
            while (!stack.empty()) {
                SceneObject* o = stack.back();
                stack.pop_back();
                // An object can be reached twice, for instance when a child was destroyed on its
                // own and its parent afterwards; the first visit counts.
                if (o->_destroyQueued) continue;
                o->_destroyQueued = true;
                _objectsMarked = true;
                // The size is read again on each step, so a component that a callback adds to this
                // object is finished too.
                for (size_t i = 0; i < o->_components.size(); ++i)
                    if (!o->_components[i]->_destroyCalled) finish(*o->_components[i]);
                for (Transform* child : o->_transform.Children()) stack.push_back(&child->Object());
            }
        }
    }
    // Objects are flagged only just above, and the walk below erases every flagged one: with none
    // marked since the last walk (by this flush or one nested in it) there is nothing to erase.
    if (!_objectsMarked) return;
    _objectsMarked = false;
    bool any = false;
    for (auto& o : _objects)
        if (o->_destroyQueued) {
            // Detaching is a pass of its own, so it runs while the other flagged objects still
            // exist.
            o->_transform.Detach();
            any = true;
        }
    if (any) std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) { return o->_destroyQueued; });
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : _objects)
        if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->CompareTag(tag)) return o.get();
    return nullptr;
}

// Appends in creation order and keeps what `out` already holds; a caller that reuses the list
// clears it first.
void World::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (auto& o : _objects)
        if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->CompareTag(tag)) out.push_back(o.get());
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder but keeps its index.
    if (!HasScene(name)) _sceneOrder.push_back(name);
    _scenes[std::move(name)] = std::move(builder);
}

std::string World::SceneNameAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _sceneOrder.size() ? _sceneOrder[static_cast<size_t>(index)] : "";
}

bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) return false;
    if (_inFrame) {
        // Loading destroys objects whose callbacks may be running, so within a frame the name is
        // only noted, and the last one asked for wins.
        _pendingScene = name;
    } else {
        DoLoadScene(name);
    }
    return true;
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) return nullptr;
    // A second call before the load replaces the pending operation, and the earlier handle is no
    // longer updated.
    _pendingAsync = std::make_shared<SceneLoadOperation>();
    _pendingAsync->SceneName = name;
    _asyncWaitedFrame = false;
    return _pendingAsync;
}

void World::DoLoadScene(const std::string& name) {
    for (auto& o : _objects)
        if (!o->_transform.Parent() && !o->_persistent) Destroy(o.get());
    FlushDestroyed();
    // Set between flush and build: destroy callbacks still read the old scene name, the builder
    // and OnCreate the new one.
    _activeScene = name;
    BeginBuild();
    _scenes.at(name)(*this);
    EndBuild();
    OnSceneLoaded.Invoke(name);
}

// Frame order: objects in creation order, each object's components in attach order.
bool World::InFrameOrder(const Component* a, const Component* b) {
    // The object decides first: component 9 on object 4 runs before component 7 on object 6.
    const uint64_t oa = a->_object->_sequence, ob = b->_object->_sequence;
    return oa != ob ? oa < ob : a->_sequence < b->_sequence;
}

// Each index must be the bit position of its hook's flag, since AddLive and RemoveLive build the
// mask as 1u << h.
int World::HookIndex(uint8_t hook) {
    switch (hook) {
    case Component::FIXED_STEP_HOOK: return 0;
    case Component::FRAME_HOOK: return 1;
    case Component::LATE_FRAME_HOOK: return 2;
    default: return -1;
    }
}

void World::AddLive(Component& c) {
    for (int h = 0; h < HOOK_COUNT; ++h)
        if (!((c._unusedHooks | c._skippedHooks) & (1u << h))) {
            _hookLive[h].insert(std::lower_bound(_hookLive[h].begin(), _hookLive[h].end(), &c, InFrameOrder), &c);
            // Records the lists actually joined, so RemoveLive need not rely on the other hook
            // flags, which can change meanwhile.
            c._listedHooks |= static_cast<uint8_t>(1u << h);
        }
}

void World::RemoveLive(Component& c) {
    for (int h = 0; h < HOOK_COUNT; ++h) {
        if (!(c._listedHooks & (1u << h))) continue;
        auto& list = _hookLive[h];
        auto at = std::lower_bound(list.begin(), list.end(), &c, InFrameOrder);
        if (at != list.end() && *at == &c) list.erase(at);
    }
    c._listedHooks = 0;
}

template <class F>
void World::ForEachLive(uint8_t hook, F&& f) {
    // A snapshot: components that go live meanwhile wait for the next pass, and the pointers
    // stay valid because freeing waits for the end of the frame.
    const int index = HookIndex(hook);
    // Lists are added only when passes nest deeper than before; later passes at that depth reuse
    // them.
    if (_passDepth == _frameLists.size()) _frameLists.emplace_back();
    std::vector<Component*>& list = _frameLists[_passDepth++];
    if (index >= 0) {
        list.assign(_hookLive[index].begin(), _hookLive[index].end());
    } else {
        // Every live one (a pause, a quit): objects are kept in creation order and components in
        // attach order, which is frame order.
        list.clear();
        for (const auto& o : _objects)
            for (const auto& c : o->_components)
                if (c->_live) list.push_back(c.get());
    }
    // For hook 0 the mask tests give zero, so this stays false and the erase below is not reached
    // with index -1.
    bool learned = false;
    // Checked again for each one, because an earlier callback in this pass may have disabled or
    // destroyed it.
    for (Component* c : list)
        if (c->IsLive() && !(c->_unusedHooks & hook)) {
            f(*c);
            learned = learned || (c->_unusedHooks & hook);
        }
    --_passDepth;
    // Those that turned out not to override the hook leave its list for good.
    if (learned)
        std::erase_if(_hookLive[index], [hook](Component* c) {
            if (!(c->_unusedHooks & hook)) return false;
            c->_listedHooks &= static_cast<uint8_t>(~hook);
            return true;
        });
}

void World::Frame(float unscaledDelta) {
    _inFrame = true;
    Trace::SetFrame(_clock.FrameCount());
    _clock.BeginFrame(unscaledDelta);
    const int steps = _clock.TakeFixedSteps();
    for (int s = 0; s < steps; ++s) {
        ForEachLive(Component::FIXED_STEP_HOOK, [](Component& c) {
            // No fixed step arrives before OnFirstFrame, even if physics steps run first.
            if (c._firstFrameDone) c.OnFixedStep();
        });
        if (_stepper) _stepper->Step(Clock::FIXED_STEP);
    }
    if (_poller) _poller->Poll();

    ForEachLive(Component::FRAME_HOOK, [](Component& c) {
        if (!c._firstFrameDone) {
            c._firstFrameDone = true;
            c.OnFirstFrame();
            // OnFirstFrame may have disabled or destroyed its own component.
            if (!c.IsLive()) return;
        }
        c.OnFrame();
    });
    _routines.Update(false);
    _scheduler.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _timers.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _tweens.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    ForEachLive(Component::LATE_FRAME_HOOK, [](Component& c) {
        // A component that went live during the frame pass has not had OnFirstFrame, so it sits
        // this one out.
        if (c._firstFrameDone) c.OnLateFrame();
    });
    _routines.Update(true);
    FlushDestroyed();

    if (!_pendingScene.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene made by the new scene is kept for the end of the
        // next frame.
        name.swap(_pendingScene);
        DoLoadScene(name);
    }
    if (_pendingAsync) {
        if (_asyncWaitedFrame) {
            auto op = std::move(_pendingAsync);
            DoLoadScene(op->SceneName);
            op->Progress = 1;
            op->IsDone = true;
        } else {
            _pendingAsync->Progress = 0.9f;
            _asyncWaitedFrame = true;
        }
    }
    _clock.EndFrame();
    _inFrame = false;
}

void World::SetApplicationPaused(bool paused) {
    // Set first, so the callbacks already read the new state.
    _appPaused = paused;
    ForEachLive(0, [paused](Component& c) { c.OnAppPause(paused); });
}

void World::Quit() {
    ForEachLive(0, [](Component& c) { c.OnAppQuit(); });
    _quitRequested = true;
}

void World::DeliverContact(SceneObject& object, const Contact& contact, int kind) {
    auto& list = object._components;
    // The count is fixed up front: components a callback adds do not hear this contact.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i].get();
        if (!c->IsLive()) continue;
        switch (kind) {
        case TRIGGER_ENTER: c->OnTriggerEnter(contact); break;
        case TRIGGER_EXIT: c->OnTriggerExit(contact); break;
        case COLLISION_ENTER: c->OnCollisionEnter(contact); break;
        default: break;
        }
    }
}

} // namespace Engine
