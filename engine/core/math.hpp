/*
 * Small float vector types and helpers for 2D work, passed and returned by value and holding no
 * shared state. Vec2 carries the geometry, while Vec3 adds a z and trades with Vec2 through an
 * implicit constructor and XY(). Angles come in as degrees and are turned into radians only inside
 * RotateDegrees.
 */
#pragma once

#include <cmath>

namespace Engine {

constexpr float PI = 3.14159265358979f;
constexpr float DEG_TO_RAD = PI / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / PI;

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float LengthSquared() const { return x * x + y * y; }
    // A length of 1e-9 or less gives the zero vector instead of a division by almost nothing; (3,
    // 4) has length 5 and gives (0.6, 0.8).
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise of a: (1, 0) with (0, 1) gives 1, and swapping them
    // gives -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can stand where a Vec3 is expected.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }

    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Rotates v counter-clockwise by an angle in degrees.
inline Vec2 RotateDegrees(Vec2 v, float degrees) {
    float r = degrees * DEG_TO_RAD;
    // Most transforms are not turned: cos(±0) is 1 and sin(±0) is ±0 exactly, so the same sum
    // follows without the library call.
    float c = 1, s = r;
    if (degrees != 0) {
        c = std::cos(r);
        s = std::sin(r);
    }
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A v below lo gives lo even if lo exceeds hi; a NaN fails both tests and comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is not limited: 1.5 between 10 and 20 gives 25.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace Engine
