#pragma once

#include "engine/core/binding.hpp"
#include "engine/core/inline_function.hpp"
#include "engine/core/math.hpp"
#include "engine/timing/ease.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class SceneObject;
class Transform;

enum class LoopType { Restart, Yoyo };

namespace Detail {
struct TweenState;
}

// What tweens call: kept inside the tween, so making one during a fight allocates nothing.
using TweenCallback = InlineFunction<void()>;
using TweenSetter = InlineFunction<void(float), 96>;
using TweenGetter = InlineFunction<float()>;

// A handle to a tween. Setters chain: Tweens.Move(t, to, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).
// A handle outlives the tween safely: once the tween is killed the handle reads as inactive and
// every call on it does nothing.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops: how many times to play; -1 = forever. Yoyo plays every second loop backwards.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, on through time scale 0.
    TweenHandle& SetUnscaled(bool unscaled = true);
    // With auto-kill off the tween stays alive after completing, ready to be restarted.
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& OnComplete(TweenCallback callback);
    TweenHandle& OnUpdate(TweenCallback callback);
    // Ties the tween also to `link` (one use of a pooled object, UseOf): it dies silently when
    // that ends, as it does with its target.
    TweenHandle& BindTo(Binding link);

    TweenHandle& Pause();
    TweenHandle& Play();
    // Back to the very beginning, delay included, and plays.
    TweenHandle& Restart();
    // Back to the start values, paused.
    TweenHandle& Rewind();
    // Jumps to the end value and completes (callbacks run).
    void Complete();
    // Stops the tween where it is; its completion callback does not run.
    void Kill();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

private:
    friend class Tweens;
    explicit TweenHandle(std::shared_ptr<Detail::TweenState> s) : _state(std::move(s)) {}
    std::shared_ptr<Detail::TweenState> _state;
};

// The tween manager of one world. Every tween made here starts playing at once unless paused
// right after creation. Tweens on a target (a transform's scene object, or the binding given)
// die silently with it.
class Tweens {
public:
    Tweens();
    ~Tweens();

    // Animates a float from `from` to `to`, handing every value to `setter`.
    TweenHandle Value(float from, float to, float duration, TweenSetter setter, Binding target = {});
    // Animates a property from its value when the tween starts (after its delay) to `to`:
    // the building block of fades, fills and anchored-position tweens of widgets.
    TweenHandle To(TweenGetter getter, TweenSetter setter, float to, float duration, Binding target = {});
    TweenHandle Move(Transform& t, Vec2 to, float duration);
    TweenHandle MoveLocal(Transform& t, Vec2 to, float duration);
    TweenHandle Scale(Transform& t, Vec2 to, float duration);
    TweenHandle Rotate(Transform& t, float toDegrees, float duration);
    // Kicks the local position / scale by `punch` and springs back: `vibrato` oscillations,
    // `elasticity` 0..1 how far it swings past the rest value.
    TweenHandle PunchPosition(Transform& t, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    TweenHandle PunchScale(Transform& t, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Shakes the local position (strength in world units) or rotation (strength in degrees) around
    // the value it had when the tween was made; `randomness` 0..180 degrees of direction change.
    TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
    TweenHandle ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

    // Kills every tween of a target; with `complete` they first jump to their end.
    int KillAll(const Lifetime* target, bool complete = false);
    // The live tweens on `root` or anything under it (their target, a scene object or one of
    // its components) go where tweens made now would go, keeping their order (World::Renew).
    void Requeue(const SceneObject& root);
    void Update(float delta, float unscaledDelta);
    size_t Count() const { return _active.size(); }

private:
    TweenHandle Add(std::shared_ptr<Detail::TweenState> s);
    // During an update a requeued tween leaves an empty slot in _active (the update skips it and
    // then drops it) and joins those made meanwhile.
    std::vector<std::shared_ptr<Detail::TweenState>> _active;
    std::vector<std::shared_ptr<Detail::TweenState>> _added;
    bool _updating = false;
    // _active holds no dead tween (killed, bound to something that ended) and no empty slot
    // while _mustSweep is clear and neither count of deaths moved since these were taken.
    bool _mustSweep = false;
    uint64_t _sweptDeaths = 0;
    uint64_t _sweptEnds = 0;
};

} // namespace Engine
