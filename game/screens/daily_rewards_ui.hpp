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

// The daily rewards popup: a tile per day of the cycle (the days already taken ticked, today's
// lit while it waits) and the claim button, which takes today's rewards once.
class DailyRewardsUI : public Engine::Component {
public:
    static constexpr const char* CLAIM_TEXT = "Claim";
    static constexpr const char* CLAIMED_TEXT = "Come back tomorrow";

    struct DayTile {
        Engine::Ref<Engine::Panel> panel;
        Engine::Ref<Engine::Label> rewards;
        Engine::Ref<Engine::SceneObject> doneMark;
    };
    std::vector<DayTile> days;
    Engine::Ref<Engine::Button> claimButton;
    Engine::Ref<Engine::Label> claimText;
    // The edge of today's tile while its reward waits, and of the others.
    Engine::Color todayEdge;
    Engine::Color dayEdge;

    void Claim();
    void OnClose();
    void Refresh();

protected:
    void OnEnabled() override;
};

} // namespace Valdrin::UI
