#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Valdrin::Data {

// The numbers a designer tunes a fight by (assets/data/fight.json): forces and times of the
// throws and the weapons' powers.
// Times are seconds of fight time, angles degrees, forces newtons for one physics step.
struct FightTunables {
    struct WeaponValues {
        float OriginForce = 0;   // the throw at the shortest drag
        float ForcePerUnit = 0;  // added per world unit of drag past the dead zone
        float AimRepeat = 0;     // s between the aim's own redraws while held
        float SpearLifetime = 0; // s a thrown spear flies before it is put away
        float SelfDestroy = 0;   // s a spent weapon lingers
        float SpinTurn = 0;      // s per full turn of a spinning weapon
        int EnemyFireTimes = 0;  // an enemy's weapon fires its power on this attack
        float GrowScale = 0;     // the growing spear's final scale
        float GrowTime = 0;
        float ShieldTime = 0;  // s the shield spear's bubble lasts
        float SplitDelay = 0;  // s after launch the trident splits
        float SplitFan = 0;    // degrees between neighbours of the fan
        float PoisonTick = 0;  // s between poison ticks
        float PoisonTime = 0;  // s of counted poison
        float PoisonShare = 0; // of the weapon's damage, each tick
        float StunTime = 0;
        float StunSpin = 0;    // degrees per second of the stun's stars
        float BounceAngle = 0; // most degrees off the mirror line
        float PlayerBubbleTime = 0;
        float PlayerMinAngle = 0;
        float PlayerMaxAngle = 0;
    };
    WeaponValues Weapons;
};

struct FightTunablesLoadResult {
    std::optional<FightTunables> Tunables;
    std::string Error;
};

inline constexpr const char* FIGHT_FILE = "fight.json";

// Checks the whole file: every value present, a number of the right kind within its bounds, and no
// name the game does not know. A refusal is one line naming the file, the section and the field:
//   fight.json: "weapons": "origin_force" must be a number from 1 to 5000
FightTunablesLoadResult ParseFightTunables(std::string_view jsonText, const std::string& sourceName);
FightTunablesLoadResult LoadFightTunables(const std::filesystem::path& file);

// The tunables given to UseFightTunables (the program checks its data folder's file at start),
// else the shipped file, read once (tests).
const FightTunables& Fight();
void UseFightTunables(const FightTunables* tunables);

} // namespace Valdrin::Data
