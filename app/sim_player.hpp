#pragma once

#include "app/cli.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/trace.hpp"

#include <nlohmann/json.hpp>

namespace Engine {
class World;
}

namespace Valdrin::Role {
class PlayerRole;
}

namespace Valdrin::App {

// What one fight (or the home visit before it) saw: counted from the trace's lines and the
// player's own health, so enemy projectiles striking enemies are no hits of the player's and
// every blow that cost health counts, a swordman's too.
struct FightCounts {
    int Throws = 0;
    int Hits = 0;          // the player's weapons striking an enemy
    int HeadshotKills = 0; // the player's kills by a head hit
    int DamageTaken = 0;   // health lost, each blow at most the health left
    int ClaimedGold = 0;   // from achievements and the daily reward
    int Claims = 0;
    int PowerUps = 0;
    int Revives = 0;
    int Videos = 0;

    void Read(const Engine::Trace::Event& traceEvent);
    void Write(nlohmann::ordered_json& simLine) const;
};

// Counts what the fight does to the player and acts as a person would in it. Watch() follows the
// player as one is made (a new fight, a revive); Act() runs once a frame.
class FightHabits {
public:
    FightHabits(const Habits& habits, FightCounts& counts) : _habits(habits), _counts(counts) {}
    ~FightHabits();
    FightHabits(const FightHabits&) = delete;
    FightHabits& operator=(const FightHabits&) = delete;
    void Watch();
    // After the death: whether the player is back (the revive offer taken) or the fight is over.
    enum class AfterDeath { Waiting, Revived, Over };
    AfterDeath Act(Engine::World& world, bool dead);

private:
    void UsePowerUps(Engine::World& world);
    AfterDeath TakeRevive(Engine::World& world);

    const Habits& _habits;
    FightCounts& _counts;
    Engine::Ref<Role::PlayerRole> _watched;
    int _owner = 0;
    bool _askedRevive = false;
};

// At home between fights: claims what waits, when the habit is on.
void ClaimWaiting(const Habits& habits, FightCounts& counts);

} // namespace Valdrin::App
