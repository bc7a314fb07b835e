/*
 * Turns changes of a component's enabled, created, destroyed and active state into single live or
 * not-live transitions, which drive its world lists, bound work, routines and hooks.
 */
#include "engine/core/component.hpp"

#include "engine/core/binding.hpp"

#include "engine/core/component_cast.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

#include <atomic>

namespace Engine {

uint32_t Detail::NewComponentTypeId() {
    static std::atomic<uint32_t> last{0};
    // Pre-increment makes the first id 1, leaving 0 to mean an unknown type.
    return ++last;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    bool live = _created && !_destroyCalled && _enabled && !IsDestroyed() && _object->ActiveInHierarchy();
    if (live == _live) return;
    // Stored before the hooks run, so a SetEnabled call inside one re-enters and compares against
    // the new state.
    _live = live;
    if (live) {
        GetWorld().AddLive(*this);
        OnEnabled();
    } else {
        GetWorld().RemoveLive(*this);
        // The use is over before OnDisabled runs: nothing bound to it can fire from there on.
        Token()->EndUse();
        GetWorld().GetRoutines().StopAll(*this);
        OnDisabled();
    }
}

Binding UseOf(const Component& component) {
    Binding b(&component);
    b._perUse = true;
    // One less than the current count never matches it: at LiveEnds 3, a non-live component gets
    // 2, so Ended is true immediately.
    b._use = component.IsLive() ? component.Token()->LiveEnds : component.Token()->LiveEnds - 1;
    return b;
}

RoutineId Component::StartRoutine(Routine routine) { return GetWorld().GetRoutines().Start(*this, std::move(routine)); }

void Component::StopRoutine(RoutineId id) { GetWorld().GetRoutines().Stop(id); }

void Component::StopAllRoutines() { GetWorld().GetRoutines().StopAll(*this); }

} // namespace Engine
