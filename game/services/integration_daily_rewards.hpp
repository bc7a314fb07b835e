#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class DailyRewardsCalendar;
class SceneObject;
} // namespace Engine

namespace Valdrin::Utilities {

// The home screen's marker of a waiting daily reward: shown while the calendar has one, hidden
// when it has none. It reads the count when it starts (the calendar may have been ready before
// it), when the calendar becomes ready, and after every claim or new day. A calendar that failed
// to start leaves the marker as authored.
class IntegrationDailyRewards : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> _dailyRewardsGO;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void Show(int available);

    // The shared calendar; it outlives every scene.
    Engine::DailyRewardsCalendar* _dailyRewards = nullptr;
};

} // namespace Valdrin::Utilities
