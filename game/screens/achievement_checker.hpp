#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

#include <vector>

namespace Engine {
class SceneObject;
}

namespace Valdrin::UI {

class AchievementItemUI;

// Keeps the home screen's achievements dot and moves the claimable rows of the popup to the top.
class AchievementChecker : public Engine::Component {
public:
    static constexpr float FIRST_CHECK_DELAY = 0.1f;

    Engine::Ref<Engine::SceneObject> dotNotify;
    std::vector<Engine::Ref<AchievementItemUI>> achievementItems;

    void Check();
    bool HaveAnAchievement() const { return _haveAnAchievement; }

protected:
    void OnFirstFrame() override;

private:
    int _achievementLength = 0;
    bool _haveAnAchievement = false;
};

} // namespace Valdrin::UI
