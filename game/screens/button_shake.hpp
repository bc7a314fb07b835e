#pragma once

#include "engine/core/binding.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/tween.hpp"

#include <functional>

namespace Engine {
class RectTransform;
class World;
} // namespace Engine

namespace Valdrin::UI {

// The refusal shake of a button: a sideways punch of BUTTON_PUNCH_RATE units over SECONDS with
// ten swings, back to where it stood; `done` runs when it ends. Restarting it mid-shake starts
// over from the resting place. Work is bound to `use`, so a closed popup never runs `done`.
class ButtonShake {
public:
    static constexpr float SECONDS = 0.3f;
    static constexpr int VIBRATO = 10;

    void Restart(Engine::World& world, Engine::RectTransform& rect, Engine::Binding use,
                 std::function<void()> done);

private:
    Engine::TweenHandle _tween;
    Engine::Ref<Engine::RectTransform> _rect;
    float _restX = 0;
};

} // namespace Valdrin::UI
