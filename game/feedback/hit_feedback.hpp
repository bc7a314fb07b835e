#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/color.hpp"

#include <vector>

namespace Engine {
class ShapeRenderer;
class WorldText;
} // namespace Engine
namespace Valdrin::Role {
class BaseRole;
}

namespace Valdrin::Feedback {

// What a fighter shows when its health changes: every loss floats its value over the fighter,
// a death shakes the camera, and, when Flash is set, the fighter's shapes flash for a moment.
// With HpText set it also writes the health there as a number.
class HitFeedback : public Engine::Component {
public:
    bool Flash = false;
    Engine::Color FlashColor{255, 255, 255};
    float FlashPeak = 0.8f;  // how far the fill turns toward the flash colour at first
    float FlashTime = 0.18f; // seconds back to the fill's own colour
    bool PlayerTag = false;  // the player's losses in the alarm colour, an enemy's in the plain one
    Engine::Ref<Engine::WorldText> HpText;

    // How far the flash is now, 0 when over.
    float FlashAmount() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void OnHpChange(int change);
    void Paint(float amount);

    Engine::Ref<Role::BaseRole> _role;
    std::vector<Engine::Ref<Engine::ShapeRenderer>> _shapes;
    std::vector<Engine::ShapeRenderer*> _gathered; // kept between hits for its capacity
    static constexpr std::size_t STUCK_SHAPES = 64;
    float _flashLeft = 0;
};

} // namespace Valdrin::Feedback
