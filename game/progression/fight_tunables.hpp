#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Valdrin::Data {

// The numbers a designer tunes a fight by (assets/data/fight.json): forces and times of the
// throws and the weapons' powers, the enemies' aim, pace and blows, the level director's pacing
// of a wave, and what a death and a pickup give.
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
    struct EnemyValues {
        float RangedHitRate = 0; // a caster's or bomber's hit rate at level 0
        float RangedBossHitRate = 0;
        // Percent of aim a shooting enemy gains with every throw: slow, so that one left standing
        // grows dangerous over half a minute rather than in a few shots (new players miss a lot).
        float HitRateStep = 0;
        float FirstAim = 0;        // s before a ranged enemy's first aim
        float Release = 0;         // s from the turn to the launch
        float NextAim = 0;         // s from a launch to the next aim
        float ThrowerMinPause = 0; // s before each aim of a spear thrower, drawn in this range
        float ThrowerMaxPause = 0;
        float ArrowLifetime = 0;
        float BomberHandEmpty = 0; // s the hand stays empty after a throw
        float CasterHandEmpty = 0;
        float BlastForce = 0; // push of a bomb on each part it reaches
        float WizardFirstCast = 0;
        float WizardMinCast = 0; // s between casts, drawn in this range
        float WizardMaxCast = 0;
        float WizardBossMinCast = 0;
        float WizardBossMaxCast = 0;
        float WizardBossWarning = 0; // s the boss's orb swells before its cast
        int WizardMaxAngle = 0;      // degrees, excluded
        float VanishTime = 0;        // s a vanishing wizard stays hidden
        float SwordmanWalk = 0;      // s of the walk up, whatever the distance
        float SwordmanStop = 0;      // m right of the player
        float SwordmanResume = 0;    // s after a respawn before swinging again
        float DroppedSwordTime = 0;
    };
    struct DirectorValues {
        float LoadWait = 0;     // s from a level's call to its start
        float StartWait = 0;    // s from its start to the first enemy
        float SpawnGap = 0;     // s after the first enemy, shrinking by the step with every one after
        float SpawnGapStep = 0; // (the gap stays within MINIMUM_ and MAXIMUM_DELAY_ENEMY_EACH)
        float LastGap = 0;      // s after the wave's last enemy
        float BossCall = 0;     // s from the last death of the wave to the boss
        int ArchersFirst = 0;   // the first spawns that are always archers
        int KindBand = 0;       // width of each kind's band in the draw
    };
    struct RewardValues {
        int KillCoins = 0; // coins an enemy killed by the player drops (a head kill: GOLD_HEADSHOT)
        int BossKillCoins = 0;
        int CoinValue = 0;   // gold a coin pays
        float CoinBurst = 0; // each axis of a coin's push drawn in [-this, this]
        float CoinGravityScale = 0;
        float CoinFlight = 0; // s of real time to the counter
        float CoinRest = 0;   // s of real time from its first wall contact to its flight
        int HealingHp = 0;    // what the healing pickup gives back
    };
    WeaponValues Weapons;
    EnemyValues Enemies;
    DirectorValues Director;
    RewardValues Rewards;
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
