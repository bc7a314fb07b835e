#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/timing/ease.hpp"
#include "engine/timing/tween.hpp"

namespace Engine {
class RectTransform;
}

namespace Valdrin::UI {

// The home screen's inventory panel as a slide only: it moves its rectangle between a parked
// anchored x off the screen edge and a shown x. The equipment lists go inside it.
class InventorySlide : public Engine::Component {
public:
    float movementTime = 0.45f;
    Engine::Ease ease = Engine::Ease::OutBack;
    // Anchored x while hidden and while shown, reference units.
    float HiddenX = 0;
    float ShownX = 0;

    void MoveIn();
    void MoveOut();
    bool IsIn() const { return _in; }

protected:
    void OnCreate() override;

private:
    void SlideTo(float x);

    Engine::Ref<Engine::RectTransform> _rect;
    Engine::TweenHandle _slide;
    bool _in = false;
};

} // namespace Valdrin::UI
