#pragma once

#include "engine/core/event.hpp"
#include "game/foundation/singleton.hpp"

namespace Valdrin::UI {

// The fight's level flow: a level won, replayed, left for home or followed by the next. The HUD,
// the revive screen and the reward panel are its views: they show, click and fade, and call here
// for what the level does. One per fight scene, beside the player's spawner.
class LevelFlow : public Utilities::Singleton<LevelFlow> {
public:
    // The level is being played again from its first enemy; views reset what they show of it.
    static inline Engine::Event<> OnLevelReset;

    // The boss fell: the win and the chest it earns are stored at once, in one exchange (a phone
    // may kill the game before the panel opens).
    void Win();
    // Plays the level again: with the living player (the pause panel) or a new one (the restart
    // panel).
    void Replay(bool newPlayer);
    // Leaves the fight for the home screen: from the fight itself (an interstitial may show, the
    // waves stop) or from the reward panel on the way to the inventory.
    void GoHome(bool fromFight);
    // The reward panel's "Next level".
    void NextLevel();
    // The revive screen's gold or video: a new player where the level stands.
    void Revive();

protected:
    void OnCreate() override;
};

} // namespace Valdrin::UI
