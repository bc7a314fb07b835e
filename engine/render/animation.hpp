#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/ease.hpp"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One key of a track channel. The key's curve shapes the way from this key to the next one;
// before the first key and after the last the channel holds that key's value.
template <class T>
struct Keyframe {
    float Time = 0; // seconds from the start of the clip
    T Value{};
    Ease Curve = Ease::Linear;
};

// The keys of one part. Keys are in time order. An empty channel is not animated by this clip.
// Rotation keys interpolate by value, not along the short arc, so a clip can spin a part.
struct AnimationTrack {
    std::string Part;                      // child of the animator's object, at any depth; "" = that object
    std::vector<Keyframe<float>> Rotation; // local rotation, degrees
    std::vector<Keyframe<Vec2>> Position;  // local position
    std::vector<Keyframe<Vec2>> Scale;     // local scale
};

// A named moment of a clip ("release", "rearm") that the animator reports to its listeners.
struct AnimationEvent {
    float Time = 0; // seconds from the start of the clip, 0 to Duration
    std::string Name;
};

struct AnimationClip {
    std::string Name;
    float Duration = 1; // seconds
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;
    std::vector<AnimationEvent> Events; // any order
};

struct AnimatorState {
    std::string Name;
    std::shared_ptr<const AnimationClip> Clip; // none: the parts hold their rest pose
    float Speed = 1;                           // multiplies the clip's playback; below 0 counts as 0
};

// Either a trigger transition (Trigger set) or an exit transition (Trigger empty: taken when
// From's non-looping clip reaches its end; with From empty it serves every state that has no exit
// of its own, except To). A state without a clip ends at once.
struct AnimatorTransition {
    std::string From;    // a state name; "" = any state
    std::string Trigger;
    std::string To;
    float Fade = 0.1f;   // seconds of cross-fade into To (animator time); 0 snaps
    // An any-state transition whose To is already playing restarts it; false leaves it playing.
    bool ToSelf = true;
};

// Shared, read-only definition of a state machine, authored by game content. Names are matched
// when an animator binds to it; a transition naming an unknown state is ignored.
struct AnimatorController {
    std::vector<AnimatorState> States;
    std::string DefaultState; // "" or unknown = the first state
    std::vector<AnimatorTransition> Transitions;
    // Seconds of the blend from wherever the parts are into the animation when a switched-off
    // animator is switched on again.
    float EnableFade = 0.1f;

    const AnimatorState* FindState(std::string_view name) const;
};

// Plays an AnimatorController on the parts under its object, in OnFrame, on game time.
//
// Binding: at creation (and again whenever Controller is replaced) every track's part name is
// looked up under this object; a missing part is skipped. The parts' poses at binding time are
// their rest pose. Only channels that some clip of the controller animates are ever written; a
// state whose clip leaves such a channel out puts it back to rest. Everything else on the parts
// belongs to other code.
//
// Triggers: SetTrigger marks a trigger pending; the next evaluation (the animator's next OnFrame,
// which may be later in the same frame) consumes every pending trigger in the order they were set.
// For each one the transitions of the current state are tried first, then the any-state ones; the
// first that matches starts at once, and the next trigger is tried against the state it led to.
// A trigger nothing matches is dropped at the end of that evaluation; it is not kept for later.
// A pending trigger counts once however often it was set. A trigger no transition of the
// controller uses, or one set while the animator is not running (not created yet, switched off,
// object inactive), is dropped at once. Triggers are consumed even at speed 0.
//
// Events: each time playback passes an event's time it is reported once, in time order, across
// loop wraps and when one frame passes several. Passing means the time was reached: an event at 0
// fires on entering the state, one at the end of a non-looping clip fires when the clip ends.
// Listeners hear the frame's events after the frame's pose is written, each with the parts in the
// pose of its event's own time (the frame's pose is written back after the last one), so what a
// listener reads off the parts does not depend on the frame rate; a trigger set by a listener
// is consumed in the next evaluation, and a listener that switches the animator off or destroys
// it cancels the rest of that frame's events. Events of a state being faded out are not reported.
//
// Cross-fades freeze the pose the animator showed at the moment of the transition (the old state
// does not play on) and blend it into the new state, rotations along the short arc; the fade ends
// exactly on the new state's pose.
//
// Switching the component off (death) leaves the parts where they are and never writes to them
// while off; switched on again, it resumes its state and time, blending over EnableFade from
// wherever code or physics left the parts. Deactivating its object (a pooled object going back)
// restarts it in the default state when the object returns.
class Animator : public Component {
public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);
    ~Animator() override;

    std::shared_ptr<const AnimatorController> Controller;
    float Speed = 1; // multiplies game time; 0 freezes playback and fades

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Goes to a state by name, as a transition with the given cross-fade; an unknown name is ignored.
    void Play(std::string_view state, float fade = 0);

    // "" before the animator is created or without a controller.
    const std::string& CurrentState() const;
    bool IsInState(std::string_view name) const;
    bool IsInTransition() const { return _fadeDuration > 0; }
    // Seconds into the current state's clip.
    float StateTime() const { return _time; }

    using EventHandler = std::function<void(std::string_view eventName)>;
    // Hears every event; returns an id for RemoveEventHandler.
    int OnEvent(EventHandler handler);
    // Hears only the events of that name.
    int OnEvent(std::string eventName, std::function<void()> handler);
    // Safe from inside a handler: the removed one is not called again.
    void RemoveEventHandler(int id);

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    struct Pose {
        float Rotation = 0;
        Vec2 Position;
        Vec2 Scale{1, 1};
    };
    struct Binding {
        std::string_view Name; // points into the bound controller
        Ref<SceneObject> Part;
        bool Rotation = false;
        bool Position = false;
        bool Scale = false;
        Pose Rest;
        Pose Source; // where a cross-fade starts
        Pose Out;    // this evaluation's pose
    };
    struct Transition {
        int Trigger = -1; // -1: exit transition
        int To = 0;
        float Fade = 0;
        bool ToSelf = true;
    };
    struct StateRuntime {
        const AnimatorState* Def = nullptr;
        const AnimationClip* Clip = nullptr;
        float Duration = 0;
        bool Loop = false;
        float Speed = 1;
        std::vector<int> TrackBinding; // per clip track: binding index or -1
        std::vector<const AnimationEvent*> Events; // sorted by time
        std::vector<Transition> Transitions;       // trigger transitions from this state
        Transition Exit;                           // taken when a non-looping clip ends
        bool HasExit = false;
    };
    struct Listener {
        int Id = 0;
        std::string Name; // "" = every event
        EventHandler Fn;
        bool Removed = false;
    };

    void Bind();
    int BindPart(const AnimationTrack& track, const std::vector<Binding>& previous);
    bool Running() const;
    void Enter(int state, float fade);
    void ConsumeTriggers();
    void Advance(float dt);
    void FireUpTo(const StateRuntime& s, float t);
    void AdvanceFade(float dt);
    void ComputeOutput();
    void CaptureSourceFromParts();
    void WritePose();
    // Writes the pose of the current state at the time of `e`, one of its events this frame
    // passed; false when it had nothing to write.
    bool WritePoseAt(const AnimationEvent& e);
    void Dispatch();

    std::shared_ptr<const AnimatorController> _bound;
    std::vector<Binding> _bindings;
    std::vector<StateRuntime> _states;
    std::vector<Transition> _anyTransitions; // trigger transitions from any state
    std::vector<std::string_view> _triggerNames; // point into the bound controller
    std::vector<int> _pendingTriggers;
    std::vector<const AnimationEvent*> _fired;
    std::deque<Listener> _listeners;
    int _nextListenerId = 0;
    int _dispatchDepth = 0;
    int _defaultState = -1;
    int _current = -1;
    float _time = 0;
    size_t _nextEvent = 0;
    float _fadeDuration = 0; // 0: no cross-fade running
    float _fadeElapsed = 0;
    bool _created = false;
    bool _hasPose = false; // the parts show this animator's pose (since binding or restart)
    bool _resumeOnEnable = false;
    bool _restartOnEnable = false;
};

} // namespace Engine
