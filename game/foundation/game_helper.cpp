/*
 * Implements small stateless helpers for vectors, dates and random draws; the draws all come from
 * one shared generator, so each call advances the sequence for later callers.
 */
#include "game/foundation/game_helper.hpp"

#include "engine/core/random.hpp"

#include <cmath>

namespace Valdrin::Utilities {

using Engine::Vec2;
using Engine::Vec3;

float GameHelper::GetRandomFloat(float min, float max) { return Engine::Random::Shared().Range(min, max); }

int GameHelper::GetRandomInteger(int min, int max, bool includeMax) {
    // RangeInt excludes its upper end, so (1, 3, true) draws from 1 up to but not including 4.
    return Engine::Random::Shared().RangeInt(min, includeMax ? max + 1 : max);
}

Vec3 GameHelper::Vector3Add(Vec3 origin, Vec3 value) { return origin + value; }

Vec3 GameHelper::Vector3Add(Vec3 origin, Vec2 value) { return {origin.x + value.x, origin.y + value.y, 0}; }

Vec3 GameHelper::Vector3Subtract(Vec3 origin, Vec3 value) { return origin - value; }

Vec3 GameHelper::Vector3Subtract(Vec3 origin, Vec2 value) { return {origin.x - value.x, origin.y - value.y, 0}; }

Vec2 GameHelper::Vector2Random(float rangeX, float rangeY) {
    if (rangeX <= 0) rangeX = 1;
    if (rangeY <= 0) rangeY = 1;
    // Reordering these two draws would change the vectors a given seed produces.
    float x = GetRandomFloat(-rangeX, rangeX);
    float y = GetRandomFloat(-rangeY, rangeY);
    return {x, y};
}

Vec3 GameHelper::Rotate(Vec3 v, float degrees) {
    // The factor is pi / 180. Rotating (1, 0) by 90 degrees gives about (0, 1).
    const float r = degrees * 0.017453292f;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r), 0};
}

bool GameHelper::IsSameDay(const DateTime& a, const DateTime& b) {
    return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year;
}

} // namespace Valdrin::Utilities
