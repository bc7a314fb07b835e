#include "engine/timing/tween.hpp"

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace Detail {
namespace {
// Tweens killed, or given a binding that had already ended, in every world so far: with the
// watched ends of bindings (LifeToken::WatchedEnds) the only ways a tween in a list can die.
uint64_t s_deaths = 0;
} // namespace

struct TweenState {
    float Duration = 0;
    float Delay = 0;
    Ease EaseKind = Ease::OutQuad;
    int Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool Unscaled = false;
    bool AutoKill = true;
    bool Paused = false;
    bool Killed = false;
    bool Completed = false;
    bool Started = false;      // start values captured
    bool BegunThisRun = false; // the current run got past its delay
    double Elapsed = 0;
    Binding Target;
    Binding Link;
    std::function<void()> CaptureStart;  // once, when the tween first starts (after its delay)
    std::function<void()> EachStart;     // every start and restart
    std::function<void(float eased, float linear)> Apply;
    std::function<void()> CompletedCallback;
    std::function<void()> UpdateCallback;

    bool TargetGone() const { return Target.Ended() || Link.Ended(); }
    bool Dead() const { return Killed || TargetGone(); }

    void Kill() {
        if (Killed) return;
        Killed = true;
        ++s_deaths;
    }
    // Has the end of `binding`, one of this tween's, leave its mark; one ended already is a death.
    void Watch(const Binding& binding) {
        binding.Watch();
        if (binding.Ended()) ++s_deaths;
    }

    void Begin() {
        BegunThisRun = true;
        if (!Started) {
            Started = true;
            if (CaptureStart) CaptureStart();
        }
        if (EachStart) EachStart();
    }
    void ApplyAt(float linear) {
        if (Apply) Apply(Evaluate(EaseKind, linear), linear);
    }
    void Finish() {
        if (Killed || Completed) return;
        if (!BegunThisRun) Begin();
        bool endsAtStart = Loop == LoopType::Yoyo && Loops > 0 && Loops % 2 == 0;
        ApplyAt(endsAtStart ? 0.f : 1.f);
        Completed = true;
        if (AutoKill) Kill();
        if (CompletedCallback) {
            auto cb = CompletedCallback;
            cb();
        }
    }
    // Nothing to step: killed, paused or done.
    bool Resting() const { return Killed || Paused || Completed; }
    void Step(float delta) {
        if (Resting()) return;
        if (TargetGone()) {
            Kill();
            return;
        }
        Elapsed += delta;
        if (Elapsed < Delay) return;
        if (!BegunThisRun) Begin();
        double t = Elapsed - Delay;
        if (Duration <= 0) {
            Finish();
            return;
        }
        auto loopsDone = static_cast<long long>(std::floor(t / Duration));
        if (Loops >= 0 && loopsDone >= Loops) {
            Finish();
            return;
        }
        float local = static_cast<float>((t - static_cast<double>(loopsDone) * Duration) / Duration);
        bool reversed = Loop == LoopType::Yoyo && (loopsDone % 2 == 1);
        ApplyAt(reversed ? 1 - local : local);
        if (UpdateCallback) UpdateCallback();
    }
};
} // namespace Detail

using Detail::TweenState;

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (_state) _state->EaseKind = ease;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (_state) _state->Delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (_state) {
        _state->Loops = loops == 0 ? 1 : loops;
        _state->Loop = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (_state) _state->Unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (_state) _state->AutoKill = autoKill;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (_state) _state->CompletedCallback = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (_state) _state->UpdateCallback = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::BindTo(Binding link) {
    if (_state) {
        _state->Link = std::move(link);
        _state->Watch(_state->Link);
    }
    return *this;
}
TweenHandle& TweenHandle::Pause() {
    if (_state) _state->Paused = true;
    return *this;
}
TweenHandle& TweenHandle::Play() {
    if (_state) _state->Paused = false;
    return *this;
}
TweenHandle& TweenHandle::Restart() {
    if (!IsActive()) return *this;
    _state->Elapsed = 0;
    _state->Completed = false;
    _state->Paused = false;
    _state->BegunThisRun = false;
    // Start values captured by the first run are kept; the target snaps back to them at once
    // and then waits out the delay again.
    if (_state->Started) _state->ApplyAt(0);
    return *this;
}
TweenHandle& TweenHandle::Rewind() {
    if (!IsActive()) return *this;
    _state->Elapsed = 0;
    _state->Completed = false;
    _state->Paused = true;
    _state->BegunThisRun = false;
    if (_state->Started) _state->ApplyAt(0);
    return *this;
}
void TweenHandle::Complete() {
    if (IsActive()) _state->Finish();
}
void TweenHandle::Kill() {
    if (_state) _state->Kill();
}
bool TweenHandle::IsActive() const { return _state && !_state->Killed && !_state->TargetGone(); }
bool TweenHandle::IsPlaying() const { return IsActive() && !_state->Paused && !_state->Completed; }
bool TweenHandle::IsComplete() const { return _state && _state->Completed; }

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenHandle Tweens::Add(std::shared_ptr<TweenState> s) {
    s->Watch(s->Target);
    (_updating ? _added : _active).push_back(s);
    return TweenHandle(std::move(s));
}

namespace {
std::shared_ptr<TweenState> Make(float duration, Binding target) {
    auto s = std::make_shared<TweenState>();
    s->Duration = duration;
    s->Target = std::move(target);
    return s;
}

// Offsets of a shake: 0 -> p[0] -> ... -> p[n-1] -> 0, each point turning away from the last.
void MakeShakePoints(std::vector<Vec2>& points, float strength, int vibrato, float randomness, bool fadeOut) {
    int n = std::max(1, vibrato);
    points.resize(static_cast<size_t>(n));
    auto& rng = Random::Effects();
    float angle = rng.Range(0, 360);
    for (int k = 0; k < n; ++k) {
        float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
        points[static_cast<size_t>(k)] = RotateDegrees({strength * fade, 0}, angle);
        angle += 180 + rng.Range(-randomness, randomness);
    }
}

Vec2 SampleShake(const std::vector<Vec2>& points, float p) {
    size_t segments = points.size() + 1;
    float x = Clamp01(p) * static_cast<float>(segments);
    auto i = std::min(static_cast<size_t>(x), segments - 1);
    float f = x - static_cast<float>(i);
    Vec2 a = i == 0 ? Vec2{} : points[i - 1];
    Vec2 b = i < points.size() ? points[i] : Vec2{};
    return Vec2::Lerp(a, b, f);
}

float PunchCurve(float p, int vibrato, float elasticity) {
    float wave = std::sin(p * PI * static_cast<float>(std::max(1, vibrato)));
    if (wave < 0) wave *= Clamp01(elasticity);
    return wave * (1 - p);
}
} // namespace

TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> setter,
                          Binding target) {
    auto s = Make(duration, std::move(target));
    s->Apply = [from, to, setter = std::move(setter)](float e, float) { setter(from + (to - from) * e); };
    return Add(std::move(s));
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration, Binding target) {
    auto s = Make(duration, std::move(target));
    auto from = std::make_shared<float>(0.f);
    s->CaptureStart = [from, getter = std::move(getter)] { *from = getter(); };
    s->Apply = [from, to, setter = std::move(setter)](float e, float) { setter(*from + (to - *from) * e); };
    return Add(std::move(s));
}

TweenHandle Tweens::Move(Transform& t, Vec2 to, float duration) {
    auto s = Make(duration, &t.Object());
    auto from = std::make_shared<Vec2>();
    s->CaptureStart = [from, &t] { *from = t.Position(); };
    s->Apply = [from, to, &t](float e, float) { t.SetPosition(Vec2::Lerp(*from, to, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::MoveLocal(Transform& t, Vec2 to, float duration) {
    auto s = Make(duration, &t.Object());
    auto from = std::make_shared<Vec2>();
    s->CaptureStart = [from, &t] { *from = t.LocalPosition(); };
    s->Apply = [from, to, &t](float e, float) { t.SetLocalPosition(Vec2::Lerp(*from, to, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::Scale(Transform& t, Vec2 to, float duration) {
    auto s = Make(duration, &t.Object());
    auto from = std::make_shared<Vec2>();
    s->CaptureStart = [from, &t] { *from = t.LocalScale(); };
    s->Apply = [from, to, &t](float e, float) { t.SetLocalScale(Vec2::Lerp(*from, to, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::Rotate(Transform& t, float toDegrees, float duration) {
    auto s = Make(duration, &t.Object());
    auto from = std::make_shared<float>(0.f);
    s->CaptureStart = [from, &t] { *from = t.LocalRotation(); };
    s->Apply = [from, toDegrees, &t](float e, float) { t.SetLocalRotation(Lerp(*from, toDegrees, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::PunchPosition(Transform& t, Vec2 punch, float duration, int vibrato, float elasticity) {
    auto s = Make(duration, &t.Object());
    auto base = std::make_shared<Vec2>();
    s->CaptureStart = [base, &t] { *base = t.LocalPosition(); };
    s->Apply = [=, &t](float, float p) { t.SetLocalPosition(*base + punch * PunchCurve(p, vibrato, elasticity)); };
    s->EaseKind = Ease::Linear;
    return Add(std::move(s));
}

TweenHandle Tweens::PunchScale(Transform& t, Vec2 punch, float duration, int vibrato, float elasticity) {
    auto s = Make(duration, &t.Object());
    auto base = std::make_shared<Vec2>();
    s->CaptureStart = [base, &t] { *base = t.LocalScale(); };
    s->Apply = [=, &t](float, float p) { t.SetLocalScale(*base + punch * PunchCurve(p, vibrato, elasticity)); };
    s->EaseKind = Ease::Linear;
    return Add(std::move(s));
}

TweenHandle Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    auto s = Make(duration, &t.Object());
    Vec2 base = t.LocalPosition();
    auto points = std::make_shared<std::vector<Vec2>>();
    s->EachStart = [=] { MakeShakePoints(*points, strength, vibrato, randomness, fadeOut); };
    s->Apply = [=, &t](float, float p) { t.SetLocalPosition(base + SampleShake(*points, p)); };
    s->EaseKind = Ease::Linear;
    return Add(std::move(s));
}

TweenHandle Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    auto s = Make(duration, &t.Object());
    float base = t.LocalRotation();
    auto points = std::make_shared<std::vector<Vec2>>();
    s->EachStart = [=] { MakeShakePoints(*points, strength, vibrato, randomness, fadeOut); };
    s->Apply = [=, &t](float, float p) { t.SetLocalRotation(base + SampleShake(*points, p).x); };
    s->EaseKind = Ease::Linear;
    return Add(std::move(s));
}

int Tweens::KillAll(const Lifetime* target, bool complete) {
    int killed = 0;
    auto visit = [&](std::vector<std::shared_ptr<TweenState>>& list) {
        for (auto& s : list) {
            if (!s || s->Target.Key() != target || s->Killed) continue;
            if (complete) {
                s->AutoKill = true;
                s->Finish();
            }
            s->Kill();
            ++killed;
        }
    };
    visit(_active);
    visit(_added);
    return killed;
}

void Tweens::Requeue(const SceneObject& root) {
    const Transform& top = root.GetTransform();
    auto under = [&top](const std::shared_ptr<TweenState>& s) {
        // A target that has ended may be gone already: never read through its key then.
        if (!s || s->Killed || s->TargetGone()) return false;
        const Lifetime* key = s->Target.Key();
        const SceneObject* o = dynamic_cast<const SceneObject*>(key);
        if (const auto* c = o ? nullptr : dynamic_cast<const Component*>(key)) o = &c->Object();
        return o && (&o->GetTransform() == &top || o->GetTransform().IsChildOf(top));
    };
    // Moves the matching ones of `list` to its back in their order, rotating each one there so
    // nothing is allocated; returns how many moved.
    auto toBack = [&under](std::vector<std::shared_ptr<TweenState>>& list) {
        size_t end = list.size();
        for (size_t i = 0; i < end;) {
            if (!under(list[i])) {
                ++i;
                continue;
            }
            const auto at = list.begin() + static_cast<std::ptrdiff_t>(i);
            std::rotate(at, at + 1, list.end());
            --end;
        }
        return list.size() - end;
    };
    if (!_updating) {
        toBack(_active);
        return;
    }
    // Older than any made during this update, so ahead of those that were already requeued.
    const size_t moved = toBack(_added);
    for (auto& s : _active)
        if (under(s)) {
            _added.insert(_added.end() - static_cast<std::ptrdiff_t>(moved), std::move(s));
            _mustSweep = true; // the slot left empty
        }
}

void Tweens::Update(float delta, float unscaledDelta) {
    _updating = true;
    // Nothing reshapes _active during the update (tweens made meanwhile wait in _added, a
    // requeued one leaves its slot empty), so its storage stays where it is. Most tweens rest (a
    // pooled weapon's fade waits paused): those are passed over first thing.
    for (const auto *s = _active.data(), *end = s + _active.size(); s != end; ++s)
        if (TweenState* state = s->get(); state && !state->Resting())
            state->Step(state->Unscaled ? unscaledDelta : delta);
    _updating = false;
    // Most frames no tween died: every dead one was killed, emptied its slot or had a watched
    // binding end, and each of those leaves a mark. Without one the sweep would find nothing.
    if (_mustSweep || _sweptDeaths != Detail::s_deaths || _sweptEnds != LifeToken::WatchedEnds) {
        _mustSweep = false;
        _sweptDeaths = Detail::s_deaths;
        _sweptEnds = LifeToken::WatchedEnds;
        std::erase_if(_active, [](const auto& s) { return !s || s->Dead(); });
    }
    if (!_added.empty()) {
        // Not swept this time: a dead one among them goes at the next update, as it always did.
        for (const auto& s : _added)
            _mustSweep = _mustSweep || s->Dead();
        _active.insert(_active.end(), _added.begin(), _added.end());
        _added.clear();
    }
}

} // namespace Engine
