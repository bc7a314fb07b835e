#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Valdrin::UI {

class RewardOpenerUI;

// The small panel under an available chest whose button opens it: hides itself and shows the
// chest opening screen, which opens the chest owed.
class RewardManagerUI : public Engine::Component {
public:
    Engine::Ref<RewardOpenerUI> panelOpenReward;

    void OpenReward();
};

} // namespace Valdrin::UI
