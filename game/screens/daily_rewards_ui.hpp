#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/color.hpp"

#include <vector>

namespace Engine {
class Button;
class Label;
class Panel;
class SceneObject;
} // namespace Engine

namespace Valdrin::UI {

// The daily Rewards popup: a tile per day of the cycle (the Days already taken ticked, today's
// lit while it waits) and the claim button, which takes today's Rewards once.
class DailyRewardsUI : public Engine::Component {
public:
    static constexpr const char* CLAIM_TEXT = "Claim";
    static constexpr const char* CLAIMED_TEXT = "Come back tomorrow";

    struct DayTile {
        Engine::Ref<Engine::Panel> Panel;
        Engine::Ref<Engine::Label> Rewards;
        Engine::Ref<Engine::SceneObject> DoneMark;
    };
    std::vector<DayTile> Days;
    Engine::Ref<Engine::Button> ClaimButton;
    Engine::Ref<Engine::Label> ClaimText;
    // The edge of today's tile while its reward waits, and of the others.
    Engine::Color TodayEdge;
    Engine::Color DayEdge;

    void Claim();
    void OnClose();
    void Refresh();

protected:
    void OnEnabled() override;
};

} // namespace Valdrin::UI
