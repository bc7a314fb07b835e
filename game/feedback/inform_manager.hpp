#pragma once

#include "engine/core/world.hpp"
#include "game/feedback/reward_flight.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/singleton.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace Valdrin::Misc {
class Inform;
}

namespace Valdrin::Manager {

// Shows short toast messages of three kinds, taken from "InformPool", and the confirmations of
// rewards.
class InformManager : public Utilities::PersistentSingleton<InformManager> {
public:
    Engine::Template information;
    Engine::Template warning;
    Engine::Template alert;
    Engine::Template reward;

    // The toast shown, or null when its template is missing.
    Misc::Inform* CreateInform(Utilities::InformType type, std::string_view content);
    // A reward's confirmation from `from` to `to` (screen pixels), or null without its template.
    Misc::RewardFlight* CreateReward(std::string_view text, Misc::RewardFlight::Icon icon, Engine::Vec2 from,
                                     Engine::Vec2 to);

    // A toast asked for outside the game's frame (what the save has to tell at start-up or on a
    // refused write): shown by the manager at its next frame, in whichever scene is up.
    static void Post(Utilities::InformType type, std::string content);

protected:
    void OnFrame() override;

private:
    struct Posted {
        Utilities::InformType Type;
        std::string Content;
    };
    static inline std::vector<Posted> _posted;
};

} // namespace Valdrin::Manager
