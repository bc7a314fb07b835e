#pragma once

#include "engine/core/component.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/timing/ease.hpp"
#include "engine/timing/tween.hpp"

namespace Valdrin::Role {
class BaseRole;
}

namespace Valdrin::UI {

// The health bar above a fighter: follows every health change, hides itself at 0.
class HpBarManager : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> _hpCanvas;
    Engine::Ref<Engine::BarRenderer> _barHp;
    bool _useEffect = true;
    Engine::Ease _ease = Engine::Ease::OutQuint;
    float _time = 0.3f;
    float _timeDisappear = 0.2f;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void OnHpChange(int valueChange);

    Engine::Ref<Role::BaseRole> _role;
    Engine::TweenHandle _fill;
};

} // namespace Valdrin::UI
