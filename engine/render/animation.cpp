/*
 * Plays keyframed clips on an object's parts through a state machine with triggers, cross-fades
 * and timed events. Bind turns the shared controller into states and transitions linked by index,
 * and playback works on those. A frame runs in a fixed order: triggers choose the state, time
 * advances and collects the events it passes, the pose is written, and only then do listeners run.
 * Part names, trigger names and event pointers point into the controller held by _bound. A swapped
 * Controller takes effect in the next OnFrame, or earlier through SetTrigger or Play.
 */
#include "engine/render/animation.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Exit transitions chained in one evaluation (zero-length states can pass straight through);
// the cap keeps a badly authored cycle of empty states from spinning forever.
constexpr int MAX_EXITS_PER_EVALUATION = 16;
// Whole loops of one clip played in one evaluation; past this the rest is skipped unplayed.
constexpr int MAX_WRAPS_PER_EVALUATION = 64;

// Needs at least one key, in time order. With linear keys 0, 10 and 30 at times 0, 0.5 and 1, t =
// 0.75 lies halfway between the last two and gives 20.
template <class T>
T Sample(const std::vector<Keyframe<T>>& keys, float t) {
    if (t <= keys.front().Time) return keys.front().Value;
    if (t >= keys.back().Time) return keys.back().Value;
    // The returns above leave t strictly between the first and last key, so next is neither begin
    // nor end and prev exists. Of two inner keys sharing a time, t at that time takes the later
    // one, which makes a step.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Keyframe<T>& k) { return v < k.Time; });
    auto prev = next - 1;
    const float span = next->Time - prev->Time;
    const float u = span > 0 ? (t - prev->Time) / span : 1.0f;
    return prev->Value + (next->Value - prev->Value) * Evaluate(prev->Curve, u);
}

// Signed difference to - from, folded into [-180, 180].
float ShortArc(float from, float to) { return std::remainder(to - from, 360.0f); }

} // namespace

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& s : States)
        if (s.Name == name) return &s;
    return nullptr;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : Controller(std::move(controller)) {}

Animator::~Animator() = default;

void Animator::OnCreate() {
    _created = true;
    Bind();
}

void Animator::OnEnabled() {
    // A restart outranks a resume when both are pending, so both flags are cleared together.
    if (_restartOnEnable) {
        _restartOnEnable = _resumeOnEnable = false;
        if (_current >= 0) {
            _current = _defaultState;
            _time = 0;
            _nextEvent = 0;
            _fadeDuration = _fadeElapsed = 0;
            // Makes the next fade start from where the parts are, not from a pose computed before
            // the restart.
            _hasPose = false;
        }
    } else if (_resumeOnEnable) {
        _resumeOnEnable = false;
        if (_current >= 0 && _hasPose && _bound && _bound->EnableFade > 0) {
            // State and time stay as they were; only the fade is new, and it replaces one that was
            // still running at the switch-off.
            CaptureSourceFromParts();
            _fadeDuration = _bound->EnableFade;
            _fadeElapsed = 0;
        }
    }
}

void Animator::OnDisabled() {
    // Otherwise a trigger set just before the switch-off would start its transition on the first
    // frame back.
    _pendingTriggers.clear();
    // Switched off by code (death, an archer posing itself) versus its object going away
    // (pooled objects): the first resumes, the second starts over.
    if (!Enabled()) {
        _resumeOnEnable = true;
    } else {
        _restartOnEnable = true;
    }
}

bool Animator::Running() const {
    return _created && !IsDestroyed() && Enabled() && Object().ActiveInHierarchy();
}

// Returns the index of the part's binding, shared by the tracks that name the same part, or -1
// when there is no such child. The channel flags only add up: if one clip keys rotation and
// another position, both channels are written in both states, and the one a clip lacks gets its
// rest value.
int Animator::BindPart(const AnimationTrack& track, const std::vector<Binding>& previous) {
    int index = -1;
    for (size_t i = 0; i < _bindings.size(); ++i)
        if (_bindings[i].Name == track.Part) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        Transform* t = track.Part.empty() ? &GetTransform() : GetTransform().FindDeep(track.Part);
        if (!t) return -1;
        Binding b;
        b.Name = track.Part;
        b.Part = &t->Object();
        b.Rest = {t->LocalRotation(), t->LocalPosition(), t->LocalScale()};
        // A controller swap keeps the rest pose of parts already bound: their current pose is
        // the old controller's work, not the template's.
        for (const Binding& p : previous)
            if (p.Part.Get() == &t->Object()) {
                b.Rest = p.Rest;
                break;
            }
        b.Source = b.Out = b.Rest;
        _bindings.push_back(b);
        index = static_cast<int>(_bindings.size() - 1);
    }
    Binding& b = _bindings[static_cast<size_t>(index)];
    b.Rotation = b.Rotation || !track.Rotation.empty();
    b.Position = b.Position || !track.Position.empty();
    b.Scale = b.Scale || !track.Scale.empty();
    return index;
}

// Starts over from Controller: playback returns to the default state, and pending triggers,
// collected events and a running fade are dropped. Without a controller or states, _current stays
// -1, which OnFrame checks before it evaluates anything.
void Animator::Bind() {
    std::vector<Binding> previous;
    // Kept for the rest poses only. Assigning _bound may free the old controller, so the Name
    // views in previous must not be read after that.
    previous.swap(_bindings);
    _bound = Controller;
    _states.clear();
    _anyTransitions.clear();
    _triggerNames.clear();
    _pendingTriggers.clear();
    _fired.clear();
    _current = _defaultState = -1;
    _time = 0;
    _nextEvent = 0;
    _fadeDuration = _fadeElapsed = 0;
    _hasPose = false;
    if (!_bound || _bound->States.empty()) return;
    const AnimatorController& c = *_bound;

    auto stateIndex = [&](std::string_view name) {
        for (size_t i = 0; i < c.States.size(); ++i)
            if (c.States[i].Name == name) return static_cast<int>(i);
        return -1;
    };
    // Gives each trigger name an id on first use. Transitions with an unknown state are skipped
    // before they get here, so a name used only by those has no id and SetTrigger ignores it.
    auto triggerIndex = [&](std::string_view name) {
        for (size_t i = 0; i < _triggerNames.size(); ++i)
            if (_triggerNames[i] == name) return static_cast<int>(i);
        _triggerNames.push_back(name);
        return static_cast<int>(_triggerNames.size() - 1);
    };

    size_t eventCount = 0;
    _states.resize(c.States.size());
    for (size_t i = 0; i < c.States.size(); ++i) {
        StateRuntime& s = _states[i];
        s.Def = &c.States[i];
        s.Clip = s.Def->Clip.get();
        s.Speed = std::max(s.Def->Speed, 0.0f);
        if (!s.Clip) continue;
        s.Duration = std::max(s.Clip->Duration, 0.0f);
        s.Loop = s.Clip->Loop;
        // A missing part still adds its -1, because ComputeOutput pairs TrackBinding[k] with
        // Tracks[k].
        for (const AnimationTrack& track : s.Clip->Tracks) s.TrackBinding.push_back(BindPart(track, previous));
        for (const AnimationEvent& e : s.Clip->Events) s.Events.push_back(&e);
        // Stable, so events at the same time are reported in the order they were authored.
        std::stable_sort(s.Events.begin(), s.Events.end(),
                         [](const AnimationEvent* a, const AnimationEvent* b) { return a->Time < b->Time; });
        eventCount += s.Events.size();
    }

    for (const AnimatorTransition& t : c.Transitions) {
        const int to = stateIndex(t.To);
        const int from = t.From.empty() ? -1 : stateIndex(t.From);
        // An unknown From has to be dropped here: its -1 would otherwise read as "any state"
        // below.
        if (to < 0 || (!t.From.empty() && from < 0)) continue;
        Transition r{t.Trigger.empty() ? -1 : triggerIndex(t.Trigger), to, std::max(t.Fade, 0.0f), t.ToSelf};
        if (r.Trigger >= 0) {
            (from < 0 ? _anyTransitions : _states[static_cast<size_t>(from)].Transitions).push_back(r);
        } else if (from >= 0 && !_states[static_cast<size_t>(from)].HasExit) {
            // The first exit listed for a state wins; later ones are ignored.
            _states[static_cast<size_t>(from)].Exit = r;
            _states[static_cast<size_t>(from)].HasExit = true;
        }
    }
    // An any-state exit serves every state that has none of its own, except the state it leads to.
    for (const AnimatorTransition& t : c.Transitions) {
        // A pass of its own, so a state's own exit wins even when it is listed after an any-state
        // one. With any-state exits to state 0 and then to state 1, state 0 gets the exit to 1 and
        // the others without their own get the exit to 0.
        if (!t.Trigger.empty() || !t.From.empty()) continue;
        const int to = stateIndex(t.To);
        if (to < 0) continue;
        for (size_t i = 0; i < _states.size(); ++i) {
            if (_states[i].HasExit || static_cast<int>(i) == to) continue;
            _states[i].Exit = Transition{-1, to, std::max(t.Fade, 0.0f), false};
            _states[i].HasExit = true;
        }
    }

    _defaultState = c.DefaultState.empty() ? 0 : std::max(stateIndex(c.DefaultState), 0);
    _current = _defaultState;
    // A trigger is pending at most once, so the list never outgrows this.
    _pendingTriggers.reserve(_triggerNames.size());
    // Room for a frame that passes every event a few times over, so dispatching stays
    // allocation-free.
    _fired.reserve(eventCount * 4 + 8);
}

void Animator::SetTrigger(std::string_view name) {
    if (!Running()) return;
    // Binding has to come before the lookup: ids belong to one controller, and a later Bind would
    // clear the trigger again.
    if (_bound != Controller) Bind();
    for (size_t i = 0; i < _triggerNames.size(); ++i) {
        if (_triggerNames[i] != name) continue;
        const int id = static_cast<int>(i);
        if (std::find(_pendingTriggers.begin(), _pendingTriggers.end(), id) == _pendingTriggers.end())
            _pendingTriggers.push_back(id);
        return;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    for (size_t i = 0; i < _triggerNames.size(); ++i)
        if (_triggerNames[i] == name) std::erase(_pendingTriggers, static_cast<int>(i));
}

void Animator::Play(std::string_view state, float fade) {
    // Being created is enough here, unlike in SetTrigger. A state played while the component is
    // off is resumed when it is switched on, but one played while the object is inactive gives way
    // to the default state. The parts do not move until the next OnFrame.
    if (!_created) return;
    if (_bound != Controller) Bind();
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].Def->Name == state) {
            Enter(static_cast<int>(i), std::max(fade, 0.0f));
            return;
        }
}

const std::string& Animator::CurrentState() const {
    static const std::string NONE;
    // The name lives in the bound controller, so the reference must not be kept across a
    // controller swap.
    return _current >= 0 ? _states[static_cast<size_t>(_current)].Def->Name : NONE;
}

bool Animator::IsInState(std::string_view name) const { return _current >= 0 && CurrentState() == name; }

int Animator::OnEvent(EventHandler handler) {
    _listeners.push_back({++_nextListenerId, std::string(), std::move(handler), false});
    return _nextListenerId;
}

int Animator::OnEvent(std::string eventName, std::function<void()> handler) {
    _listeners.push_back(
        {++_nextListenerId, std::move(eventName), [fn = std::move(handler)](std::string_view) { fn(); }, false});
    return _nextListenerId;
}

void Animator::RemoveEventHandler(int id) {
    for (Listener& l : _listeners)
        if (l.Id == id) l.Removed = true;
    // During a dispatch the entry is only marked, since erasing it could destroy the handler that
    // is running. Dispatch erases marked entries when it finishes.
    if (_dispatchDepth == 0) std::erase_if(_listeners, [](const Listener& l) { return l.Removed; });
}

void Animator::Enter(int state, float fade) {
    if (fade > 0) {
        if (_hasPose) {
            // Has to run before the fields below change, while they still describe the old state.
            // A fade interrupted halfway therefore continues from the blended pose and does not
            // jump.
            ComputeOutput();
            for (Binding& b : _bindings) b.Source = b.Out;
        } else {
            CaptureSourceFromParts();
        }
        _fadeDuration = fade;
    } else {
        _fadeDuration = 0;
    }
    _fadeElapsed = 0;
    _current = state;
    _time = 0;
    _nextEvent = 0;
}

void Animator::ConsumeTriggers() {
    for (size_t i = 0; i < _pendingTriggers.size(); ++i) {
        const int trigger = _pendingTriggers[i];
        const Transition* chosen = nullptr;
        for (const Transition& t : _states[static_cast<size_t>(_current)].Transitions)
            if (t.Trigger == trigger) {
                chosen = &t;
                break;
            }
        if (!chosen)
            for (const Transition& t : _anyTransitions)
                if (t.Trigger == trigger && (t.ToSelf || t.To != _current)) {
                    chosen = &t;
                    break;
                }
        // When two fading transitions follow each other here, the second finds the first at weight
        // 0, where the output equals its source. The blend still begins at the pose last shown.
        if (chosen) Enter(chosen->To, chosen->Fade);
    }
    _pendingTriggers.clear();
}

// Collects events up to and including t. The cursor moves past each one, so an event is not
// collected again while time stands still.
void Animator::FireUpTo(const StateRuntime& s, float t) {
    while (_nextEvent < s.Events.size() && s.Events[_nextEvent]->Time <= t) _fired.push_back(s.Events[_nextEvent++]);
}

// Takes animator time, not scaled by the state's Speed, so a fade lasts equally long into a slow
// state and a fast one.
void Animator::AdvanceFade(float dt) {
    if (_fadeDuration <= 0) return;
    _fadeElapsed += dt;
    if (_fadeElapsed >= _fadeDuration) _fadeDuration = _fadeElapsed = 0;
}

// Spends dt over as many states as it reaches. Take a non-looping 0.5 s clip at time 0.4 with
// Speed 2 and dt 0.1: t would be 0.6, the end comes after used = 0.05, and the exit state plays
// the other 0.05.
void Animator::Advance(float dt) {
    for (int exits = 0;; ++exits) {
        const StateRuntime& s = _states[static_cast<size_t>(_current)];
        float t = _time + dt * s.Speed;
        // A looping clip of zero length takes the path below, since subtracting a duration of 0
        // would never bring t down.
        if (s.Loop && s.Duration > 0) {
            for (int wraps = 0; t >= s.Duration; ++wraps) {
                FireUpTo(s, s.Duration);
                t -= s.Duration;
                _nextEvent = 0;
                // Drops the remaining whole loops with their events and keeps only the phase,
                // which ends the wrapping.
                if (wraps >= MAX_WRAPS_PER_EVALUATION) t = std::fmod(t, s.Duration);
            }
            FireUpTo(s, t);
            _time = t;
            AdvanceFade(dt);
            return;
        }
        if (t < s.Duration) {
            FireUpTo(s, t);
            _time = t;
            AdvanceFade(dt);
            return;
        }
        // The clip ends within this evaluation.
        FireUpTo(s, s.Duration);
        // Dividing by Speed turns clip time back into animator time. A state already at its end,
        // or one without a clip, uses nothing and passes all of dt on.
        const float used = s.Speed > 0 ? std::clamp((s.Duration - _time) / s.Speed, 0.0f, dt) : 0.0f;
        _time = s.Duration;
        // Without an exit the state rests on its last pose, and the fade into it still runs on.
        if (!s.HasExit || exits >= MAX_EXITS_PER_EVALUATION) {
            AdvanceFade(dt);
            return;
        }
        // The next state gets the rest of the frame, so chained clips keep their timing.
        AdvanceFade(used);
        // Time and fade already stand at the clip's end, so the pose Enter freezes is the one of
        // that moment, not of the last frame.
        Enter(s.Exit.To, s.Exit.Fade);
        dt -= used;
    }
}

// Changes only the Out poses and moves no part, which lets Enter use it to freeze a pose. Starting
// from rest is what returns channels the current clip leaves out.
void Animator::ComputeOutput() {
    for (Binding& b : _bindings) b.Out = b.Rest;
    const StateRuntime& s = _states[static_cast<size_t>(_current)];
    if (s.Clip) {
        for (size_t k = 0; k < s.TrackBinding.size(); ++k) {
            const int bi = s.TrackBinding[k];
            if (bi < 0) continue;
            const AnimationTrack& track = s.Clip->Tracks[k];
            Pose& out = _bindings[static_cast<size_t>(bi)].Out;
            if (!track.Rotation.empty()) out.Rotation = Sample(track.Rotation, _time);
            if (!track.Position.empty()) out.Position = Sample(track.Position, _time);
            if (!track.Scale.empty()) out.Scale = Sample(track.Scale, _time);
        }
    }
    if (_fadeDuration <= 0) return;
    const float w = _fadeElapsed / _fadeDuration;
    if (w >= 1) return;
    for (Binding& b : _bindings) {
        // Measured back from the target so the fade lands on the target's own angle, not on
        // a turn away from it.
        b.Out.Rotation -= ShortArc(b.Source.Rotation, b.Out.Rotation) * (1 - w);
        b.Out.Position = Vec2::Lerp(b.Source.Position, b.Out.Position, w);
        b.Out.Scale = Vec2::Lerp(b.Source.Scale, b.Out.Scale, w);
    }
}

void Animator::CaptureSourceFromParts() {
    for (Binding& b : _bindings) {
        const SceneObject* o = b.Part.Get();
        if (!o) {
            b.Source = b.Rest;
            continue;
        }
        const Transform& t = o->GetTransform();
        b.Source = {t.LocalRotation(), t.LocalPosition(), t.LocalScale()};
    }
}

void Animator::WritePose() {
    ComputeOutput();
    for (Binding& b : _bindings) {
        SceneObject* o = b.Part.Get();
        if (!o) continue;
        Transform& t = o->GetTransform();
        if (b.Rotation) t.SetLocalRotation(b.Out.Rotation);
        if (b.Position) t.SetLocalPosition(b.Out.Position);
        if (b.Scale) t.SetLocalScale(b.Out.Scale);
    }
    _hasPose = true;
}

bool Animator::WritePoseAt(const AnimationEvent& e) {
    const StateRuntime& s = _states[static_cast<size_t>(_current)];
    // Only the current state's own events: one of a clip left within this evaluation has no
    // pose to go back to.
    if (std::find(s.Events.begin(), s.Events.end(), &e) == s.Events.end()) return false;
    // Clip seconds since the event. In a looping 1 s clip at time 0.1, an event at 0.9 gives -0.8,
    // then 0.2 after the wrap. With Speed 2 the fade goes back by 0.1, as it runs on animator
    // time.
    float back = _time - e.Time;
    if (back < 0) back += s.Duration; // passed before a loop wrap
    if (back <= 0) return false;
    const float time = _time, fadeElapsed = _fadeElapsed;
    _time = e.Time;
    if (_fadeDuration > 0 && s.Speed > 0) _fadeElapsed = std::max(0.0f, _fadeElapsed - back / s.Speed);
    WritePose();
    // The rewind is only for the pose written. Playback continues from the real time, and Dispatch
    // compares _time with its own copy to notice a restart.
    _time = time;
    _fadeElapsed = fadeElapsed;
    return true;
}

void Animator::Dispatch() {
    if (_fired.empty() || _listeners.empty()) return;
    // Remembered because listeners may change all three. After a Play into another state the
    // remaining events are still reported, but the parts are no longer moved to their poses.
    const AnimatorController* controller = _bound.get();
    const int state = _current;
    const float time = _time;
    bool moved = false;
    ++_dispatchDepth;
    bool stop = false;
    for (size_t i = 0; i < _fired.size() && !stop; ++i) {
        const std::string_view name = _fired[i]->Name;
        // A listener sees the pose of its event's own time, not of the frame that passed it: a
        // release key throws from the keyed pose at any frame rate.
        if (_current == state) moved = WritePoseAt(*_fired[i]) || moved;
        // Listeners added meanwhile first hear the next event; the deque keeps the running one in place.
        const size_t count = _listeners.size();
        for (size_t j = 0; j < count; ++j) {
            Listener& l = _listeners[j];
            if (l.Removed || (!l.Name.empty() && l.Name != name)) continue;
            l.Fn(name);
            // Checked after each call. Comparing both pointers catches a swap that is already
            // bound as well as one still waiting for Bind.
            if (!Running() || Controller.get() != controller || _bound.get() != controller) {
                stop = true;
                break;
            }
        }
    }
    --_dispatchDepth;
    if (_dispatchDepth == 0) std::erase_if(_listeners, [](const Listener& l) { return l.Removed; });
    // Back to the frame's pose, unless a listener stopped or restarted the animator meanwhile.
    if (moved && Running() && _bound.get() == controller && _current == state && _time == time) WritePose();
}

void Animator::OnFrame() {
    if (_bound != Controller) Bind();
    if (_current < 0) return;
    // Listeners may replace Controller; the clips the frame's events point into stay alive.
    const std::shared_ptr<const AnimatorController> keep = _bound;
    // A dt of 0 still goes through the whole evaluation, so a trigger can enter a state and its
    // event at time 0 is reported.
    const float dt = GetWorld().GetClock().DeltaTime() * std::max(Speed, 0.0f);
    _fired.clear();
    // Before Advance, so a state entered by a trigger plays this frame's full dt.
    ConsumeTriggers();
    Advance(dt);
    WritePose();
    Dispatch();
}

} // namespace Engine
