#pragma once

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"

#include <memory>
#include <span>

namespace Engine {

enum class ParticleShape {
    Circle, // a dot of the particle's size
    Streak, // a line trailing back along the particle's velocity, as wide as its size
};

// How one burst looks and moves. Distances in world units, times in seconds of game time,
// angles in degrees counter-clockwise. Ranges are drawn uniformly per particle.
struct ParticleBurstSettings {
    int Count = 12;           // particles per burst; also the capacity, fixed when the component is created
    float LifetimeMin = 0.4f; // s
    float LifetimeMax = 0.8f; // s
    float SpeedMin = 2.0f;    // units/s
    float SpeedMax = 5.0f;    // units/s
    float Direction = 90.0f;  // degrees from the object's right axis (90: the object's up)
    float Spread = 360.0f;    // degrees, full width of the cone centred on Direction
    float Gravity = 0.0f;     // units/s^2 towards world down
    float Drag = 0.0f;        // 1/s: speed decays as exp(-Drag * t)
    float StartSize = 0.3f;   // units: diameter of a circle, width of a streak
    float EndSize = 0.0f;     // units, reached at the end of the particle's life
    Color StartColor{255, 255, 255, 255};
    Color EndColor{255, 255, 255, 0};
    ParticleShape Shape = ParticleShape::Circle;
    float StreakLength = 0.05f; // s: a streak is as long as this much travel at its current speed
    float EmitRadius = 0.0f;    // units: particles start anywhere within this distance of the object
    float EmitDuration = 0.0f;  // s: 0 emits the whole burst at once, otherwise evenly over this time
};

// A burst of particles fired each time the component is enabled (so a pooled effect fires
// again every time it is taken from its pool). Particles live in world space: once emitted they
// no longer follow the object. Storage is allocated once, at creation, for Settings.Count
// particles; a later, larger Count is clamped to it. Randomness comes from the shared game
// random source, so a seeded run replays the same bursts.
class ParticleBurst : public Drawable {
public:
    struct Particle {
        Vec2 Position;      // world units
        Vec2 Velocity;      // units/s
        float Age = 0;      // s
        float Lifetime = 1; // s
    };

    ParticleBurstSettings Settings;

    ParticleBurst() = default;
    explicit ParticleBurst(const ParticleBurstSettings& settings) : Settings(settings) {}

    // Drops every live particle and starts the burst over from the object's current pose.
    void Play();
    // Still emitting, or any particle still alive.
    bool IsAlive() const { return _live > 0 || _emitted < _burstCount; }
    std::span<const Particle> Particles() const { return {_particles.get(), static_cast<size_t>(_live)}; }
    int Capacity() const { return _capacity; }

    void Draw(const DrawContext& ctx) override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    void Allocate();
    void EmitDue();
    void Emit(int count);

    std::unique_ptr<Particle[]> _particles;
    int _capacity = 0;
    int _live = 0;
    int _burstCount = 0;
    int _emitted = 0;
    float _elapsed = 0;
    // The speed kept per frame for the last frame time and drag seen.
    float _damping = 1;
    float _dampedDelta = 0;
    float _dampedDrag = 0;
};

} // namespace Engine
