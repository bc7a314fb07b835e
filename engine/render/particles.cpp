#include "engine/render/particles.hpp"

#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Engine {

namespace {
// Both coordinates at once, lane by lane the same adds and multiplies as Vec2's (so the same
// results) in half the instructions: every live particle of every burst takes them each frame.
using Lanes = float __attribute__((vector_size(8)));
static_assert(sizeof(Lanes) == sizeof(Vec2) && std::is_trivially_copyable_v<Vec2>);

Lanes Load(const Vec2& v) {
    Lanes l;
    std::memcpy(&l, &v, sizeof l);
    return l;
}
void Store(Vec2& v, Lanes l) {
    std::memcpy(static_cast<void*>(&v), &l, sizeof v);
}
} // namespace

void ParticleBurst::OnCreate() {
    Allocate();
}

void ParticleBurst::OnEnabled() {
    Play();
}

void ParticleBurst::Allocate() {
    if (_particles) return;
    _capacity = std::max(Settings.Count, 0);
    _particles = std::make_unique<Particle[]>(static_cast<size_t>(std::max(_capacity, 1)));
}

void ParticleBurst::Play() {
    Allocate();
    _live = 0;
    _emitted = 0;
    _elapsed = 0;
    _burstCount = std::clamp(Settings.Count, 0, _capacity);
    EmitDue();
}

void ParticleBurst::EmitDue() {
    int due = _burstCount;
    if (Settings.EmitDuration > 0 && _elapsed < Settings.EmitDuration) {
        // The first particle leaves at once, the rest follow at even intervals.
        float share = _elapsed / Settings.EmitDuration;
        due =
            std::min(_burstCount, static_cast<int>(std::floor(share * static_cast<float>(_burstCount))) + 1);
    }
    if (due > _emitted) Emit(due - _emitted);
}

void ParticleBurst::Emit(int count) {
    Random& random = Random::Effects();
    const Transform& t = GetTransform();
    const Vec2 origin = t.Position();
    const float baseAngle = t.Rotation() + Settings.Direction;
    const float halfSpread = Settings.Spread * 0.5f;
    const float lifeMin = std::max(Settings.LifetimeMin, 1e-3f);
    const float lifeMax = std::max(Settings.LifetimeMax, lifeMin);
    for (int i = 0; i < count; ++i) {
        _emitted++;
        if (_live >= _capacity) continue;
        Particle& p = _particles[_live++];
        float angle = baseAngle + random.Range(-halfSpread, halfSpread);
        float speed = random.Range(Settings.SpeedMin, Settings.SpeedMax);
        p.Velocity = RotateDegrees({speed, 0}, angle);
        p.Lifetime = random.Range(lifeMin, lifeMax);
        p.Age = 0;
        p.Position = origin;
        if (Settings.EmitRadius > 0) {
            // sqrt keeps the starting points evenly spread over the disc, not bunched at its centre.
            float r = Settings.EmitRadius * std::sqrt(random.Range(0, 1));
            p.Position += RotateDegrees({r, 0}, random.Range(0, 360));
        }
    }
}

void ParticleBurst::OnFrame() {
    // A spent burst stays enabled until its object goes back to its pool or away; many do.
    if (!IsAlive()) return;
    const float dt = GetWorld().GetClock().DeltaTime();
    if (dt <= 0) return;
    if (dt != _dampedDelta || Settings.Drag != _dampedDrag) {
        // Frame times repeat, so the exponential is worked out again only when one changes.
        _dampedDelta = dt;
        _dampedDrag = Settings.Drag;
        _damping = Settings.Drag > 0 ? std::exp(-Settings.Drag * dt) : 1.0f;
    }
    // velocity = (velocity + fall) * damping, then position += velocity * dt.
    const Lanes fall{0, -Settings.Gravity * dt};
    const Lanes damping{_damping, _damping};
    const Lanes step{dt, dt};
    Particle* p = _particles.get();
    Particle* end = p + _live;
    while (p != end) {
        p->Age += dt;
        if (p->Age >= p->Lifetime) {
            // Order does not matter, so the last one fills the gap.
            *p = *--end;
            continue;
        }
        const Lanes velocity = (Load(p->Velocity) + fall) * damping;
        Store(p->Velocity, velocity);
        Store(p->Position, Load(p->Position) + velocity * step);
        ++p;
    }
    _live = static_cast<int>(end - _particles.get());
    if (_emitted < _burstCount) {
        _elapsed += dt;
        EmitDue();
    }
}

void ParticleBurst::Draw(const DrawContext& ctx) {
    const bool streak = Settings.Shape == ParticleShape::Streak;
    for (int i = 0; i < _live; ++i) {
        const Particle& p = _particles[i];
        const float k = p.Age / p.Lifetime;
        const Color color = Color::Lerp(Settings.StartColor, Settings.EndColor, k);
        const float size = ctx.Pixels(Lerp(Settings.StartSize, Settings.EndSize, k));
        if (color.a == 0 || size <= 0.05f) continue;
        const Vec2 head = ctx.ToScreen(p.Position);
        if (streak) {
            ctx.Paint.Line(ctx.ToScreen(p.Position - p.Velocity * Settings.StreakLength), head, size, color);
        } else {
            ctx.Paint.FillCircle(head, size * 0.5f, color);
        }
    }
}

} // namespace Engine
