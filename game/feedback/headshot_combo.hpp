#pragma once

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/interval_timer.hpp"
#include "engine/core/component.hpp"

namespace Engine {
class WorldText;
}

namespace Valdrin::Misc {

// Shows "HEADSHOT" over the play field at every headshot and chains headshots that follow each
// other within `comboCooldown` seconds into a combo, announcing combos of two or more.
class HeadshotCombo : public Engine::Component {
public:
    static constexpr int PUNCH_SCALE_MAX_TIMES = 5;
    static inline Engine::Event<int> OnCombo;

    // The label; hidden between headshots.
    Engine::Ref<Engine::WorldText> comboText;
    float comboCooldown = 5;
    float punchScaleEach = 0.12f;
    float punchDuration = 0.9f;

    int CurrentCombo() const { return _currentCombo; }
    bool InComboChain() const { return _inComboChain; }
    // The punch added to the label's scale at a combo count.
    Engine::Vec2 PunchFor(int combo) const;

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void OnHeadshot();
    void RefreshLabel();

    Engine::Transform* _comboTextTrans = nullptr;
    bool _inComboChain = false;
    int _currentCombo = 0;
    float _wait = 5;
    Engine::TimerHandle _disposable;
};

} // namespace Valdrin::Misc
