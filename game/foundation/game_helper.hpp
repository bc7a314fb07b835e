#pragma once

#include "engine/core/math.hpp"
#include "game/foundation/date_time.hpp"

namespace Valdrin::Data {
struct WeaponCommonData;
}

namespace Valdrin::Utilities {

// Random numbers (from the game's one seeded source), small vector operations, rotation by
// degrees and the same-day test.
struct GameHelper {
    // Uniform in [min, max], both ends included.
    static float GetRandomFloat(float min, float max);
    // Uniform in [min, max), or [min, max] with includeMax; an empty range gives min.
    static int GetRandomInteger(int min, int max, bool includeMax);

    static Engine::Vec3 Vector3Add(Engine::Vec3 origin, Engine::Vec3 value);
    // The result's z is 0, not origin's.
    static Engine::Vec3 Vector3Add(Engine::Vec3 origin, Engine::Vec2 value);
    static Engine::Vec3 Vector3Subtract(Engine::Vec3 origin, Engine::Vec3 value);
    static Engine::Vec3 Vector3Subtract(Engine::Vec3 origin, Engine::Vec2 value);
    // A range of 0 or less counts as 1; x is drawn first.
    static Engine::Vec2 Vector2Random(float rangeX, float rangeY);
    // Counter-clockwise about z; the result's z is 0.
    static Engine::Vec3 Rotate(Engine::Vec3 v, float degrees);
    static bool IsSameDay(const DateTime& a, const DateTime& b);

    // The uniform view of one weapon level; defined with the configuration tables.
    static Data::WeaponCommonData GetCommonData(int type, int level);
};

} // namespace Valdrin::Utilities
