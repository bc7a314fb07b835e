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
    // What the tween animates, kept here rather than in captures so that making a tween needs
    // no storage beyond its own block. Float tweens use the x of From and To.
    Transform* Subject = nullptr;
    Vec2 From;
    Vec2 To;
    Vec2 Punch;
    int Vibrato = 0;
    float Elasticity = 0;
    float Strength = 0;
    float Randomness = 0;
    bool FadeOut = false;
    std::vector<Vec2> ShakePoints;
    TweenSetter Setter;
    TweenGetter Getter;
    void (*CaptureStart)(TweenState&) = nullptr; // once, when the tween first starts (after its delay)
    void (*EachStart)(TweenState&) = nullptr;    // every start and restart
    void (*Apply)(TweenState&, float eased, float linear) = nullptr;
    TweenCallback CompletedCallback;
    TweenCallback UpdateCallback;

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
            if (CaptureStart) CaptureStart(*this);
        }
        if (EachStart) EachStart(*this);
    }
    void ApplyAt(float linear) {
        if (Apply) Apply(*this, Evaluate(EaseKind, linear), linear);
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
TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
    if (_state) _state->CompletedCallback = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(TweenCallback callback) {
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
// Tween blocks are kept for the next tween once their last handle lets go: after a fight's first
// moments a tween is made without an allocation. Tweens live on the main thread only.
struct FreeBlock {
    FreeBlock* Next;
};
FreeBlock* s_freeBlocks = nullptr;
std::size_t s_blockSize = 0;

template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) {
        // One size ever comes here (the shared state's block); anything else takes the heap.
        if (n == 1 && (s_blockSize == 0 || s_blockSize == sizeof(T)) && sizeof(T) >= sizeof(FreeBlock)) {
            s_blockSize = sizeof(T);
            if (FreeBlock* b = s_freeBlocks) {
                s_freeBlocks = b->Next;
                return reinterpret_cast<T*>(b);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1 && s_blockSize == sizeof(T)) {
            s_freeBlocks = ::new (static_cast<void*>(p)) FreeBlock{s_freeBlocks};
            return;
        }
        ::operator delete(p);
    }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

std::shared_ptr<TweenState> Make(float duration, Binding target) {
    auto s = std::allocate_shared<TweenState>(BlockAllocator<TweenState>{});
    s->Duration = duration;
    s->Target = std::move(target);
    return s;
}

std::shared_ptr<TweenState> MakeOn(Transform& t, float duration) {
    auto s = Make(duration, &t.Object());
    s->Subject = &t;
    return s;
}

// Offsets of a shake: 0 -> p[0] -> ... -> p[n-1] -> 0, each point turning away from the last.
void MakeShakePoints(TweenState& s) {
    int n = std::max(1, s.Vibrato);
    s.ShakePoints.resize(static_cast<size_t>(n));
    auto& rng = Random::Effects();
    float angle = rng.Range(0, 360);
    for (int k = 0; k < n; ++k) {
        float fade = s.FadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
        s.ShakePoints[static_cast<size_t>(k)] = RotateDegrees({s.Strength * fade, 0}, angle);
        angle += 180 + rng.Range(-s.Randomness, s.Randomness);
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

float PunchCurve(const TweenState& s, float p) {
    float wave = std::sin(p * PI * static_cast<float>(std::max(1, s.Vibrato)));
    if (wave < 0) wave *= Clamp01(s.Elasticity);
    return wave * (1 - p);
}

void SetPunch(TweenState& s, Vec2 punch, int vibrato, float elasticity) {
    s.Punch = punch;
    s.Vibrato = vibrato;
    s.Elasticity = elasticity;
    s.EaseKind = Ease::Linear;
}

void SetShake(TweenState& s, float strength, int vibrato, float randomness, bool fadeOut) {
    s.Strength = strength;
    s.Vibrato = vibrato;
    s.Randomness = randomness;
    s.FadeOut = fadeOut;
    s.EachStart = MakeShakePoints;
    s.EaseKind = Ease::Linear;
}
} // namespace

TweenHandle Tweens::Value(float from, float to, float duration, TweenSetter setter, Binding target) {
    auto s = Make(duration, std::move(target));
    s->From.x = from;
    s->To.x = to;
    s->Setter = std::move(setter);
    s->Apply = [](TweenState& t, float e, float) { t.Setter(t.From.x + (t.To.x - t.From.x) * e); };
    return Add(std::move(s));
}

TweenHandle Tweens::To(TweenGetter getter, TweenSetter setter, float to, float duration, Binding target) {
    auto s = Make(duration, std::move(target));
    s->To.x = to;
    s->Getter = std::move(getter);
    s->Setter = std::move(setter);
    s->CaptureStart = [](TweenState& t) { t.From.x = t.Getter(); };
    s->Apply = [](TweenState& t, float e, float) { t.Setter(t.From.x + (t.To.x - t.From.x) * e); };
    return Add(std::move(s));
}

TweenHandle Tweens::Move(Transform& t, Vec2 to, float duration) {
    auto s = MakeOn(t, duration);
    s->To = to;
    s->CaptureStart = [](TweenState& w) { w.From = w.Subject->Position(); };
    s->Apply = [](TweenState& w, float e, float) { w.Subject->SetPosition(Vec2::Lerp(w.From, w.To, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::MoveLocal(Transform& t, Vec2 to, float duration) {
    auto s = MakeOn(t, duration);
    s->To = to;
    s->CaptureStart = [](TweenState& w) { w.From = w.Subject->LocalPosition(); };
    s->Apply = [](TweenState& w, float e, float) { w.Subject->SetLocalPosition(Vec2::Lerp(w.From, w.To, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::Scale(Transform& t, Vec2 to, float duration) {
    auto s = MakeOn(t, duration);
    s->To = to;
    s->CaptureStart = [](TweenState& w) { w.From = w.Subject->LocalScale(); };
    s->Apply = [](TweenState& w, float e, float) { w.Subject->SetLocalScale(Vec2::Lerp(w.From, w.To, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::Rotate(Transform& t, float toDegrees, float duration) {
    auto s = MakeOn(t, duration);
    s->To.x = toDegrees;
    s->CaptureStart = [](TweenState& w) { w.From.x = w.Subject->LocalRotation(); };
    s->Apply = [](TweenState& w, float e, float) { w.Subject->SetLocalRotation(Lerp(w.From.x, w.To.x, e)); };
    return Add(std::move(s));
}

TweenHandle Tweens::PunchPosition(Transform& t, Vec2 punch, float duration, int vibrato, float elasticity) {
    auto s = MakeOn(t, duration);
    s->CaptureStart = [](TweenState& w) { w.From = w.Subject->LocalPosition(); };
    s->Apply = [](TweenState& w, float, float p) { w.Subject->SetLocalPosition(w.From + w.Punch * PunchCurve(w, p)); };
    SetPunch(*s, punch, vibrato, elasticity);
    return Add(std::move(s));
}

TweenHandle Tweens::PunchScale(Transform& t, Vec2 punch, float duration, int vibrato, float elasticity) {
    auto s = MakeOn(t, duration);
    s->CaptureStart = [](TweenState& w) { w.From = w.Subject->LocalScale(); };
    s->Apply = [](TweenState& w, float, float p) { w.Subject->SetLocalScale(w.From + w.Punch * PunchCurve(w, p)); };
    SetPunch(*s, punch, vibrato, elasticity);
    return Add(std::move(s));
}

TweenHandle Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    auto s = MakeOn(t, duration);
    s->From = t.LocalPosition();
    s->Apply = [](TweenState& w, float, float p) { w.Subject->SetLocalPosition(w.From + SampleShake(w.ShakePoints, p)); };
    SetShake(*s, strength, vibrato, randomness, fadeOut);
    return Add(std::move(s));
}

TweenHandle Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    auto s = MakeOn(t, duration);
    s->From.x = t.LocalRotation();
    s->Apply = [](TweenState& w, float, float p) {
        w.Subject->SetLocalRotation(w.From.x + SampleShake(w.ShakePoints, p).x);
    };
    SetShake(*s, strength, vibrato, randomness, fadeOut);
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
