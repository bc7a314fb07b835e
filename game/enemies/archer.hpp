#pragma once

#include "game/enemies/ranged_controller.hpp"

namespace Valdrin::Role {
class ArcherRole;
}

namespace Valdrin::Control {

// The archer's shooting cycle: the aiming cycle with the bow drawn for the one real second of
// the turn, and the next aim right after a shot.
class ArcherController : public RangedController {
public:
    static constexpr float MIN_POWER = 40;
    static constexpr float MAX_POWER = 200;

    float _armRHoldStartPosX = 0;
    Engine::Ref<Engine::SceneObject> _rHoldArm;
    float _armRShoulderStartPosX = 0;
    Engine::Ref<Engine::SceneObject> _rShoulderArm;
    float _deltaX = 0;
    float _deltaY = 0;
    // Launch force per m/s of solved horizontal speed. It belongs to the arrow's body: a force
    // acts for one 0.02 s step, so an arrow of mass m needs about 50 x m per m/s.
    float PowerPerSpeed = 24;

    // The launch force for a solved speed: clamped; 0, infinite or not a number give the maximum.
    float PowerFromSpeed(float speed) const;

    float DrawProgress() const { return _startingTime; }

    void StartShooting() override;

protected:
    void OnCreate() override;

    Engine::Routine StartUp() override;
    // A spoiled shot is spread by 0.95 to 1.25 on top.
    float PowerFor(float speed, bool aimed) const override;
    void TakeUp(Engine::SceneObject& held) override;
    void PoseForAim(Engine::SceneObject& held) override;
    void Aimed() override;
    void ShowTurn(float u) override;
    void TurnAborted() override;
    void BeforeLaunch() override;
    void AfterLaunch() override;
    // The archer stands still while it shoots; the cheer needs its animation back.
    void Cheer() override;

private:
    void CalculateAllPosition();
    void DelayHideWeapon();
    void SetPullPoint(Engine::Vec2 p);

    Engine::Ref<Role::ArcherRole> _archer;
    Engine::Vec2 _defaultWeaponPosition;
    Engine::Vec2 _defaultRightHoldArmPosition;
    Engine::Vec2 _defaultRightShoulderArmPosition;
    Engine::Vec2 _defaultBowLinePosition;
    Engine::Vec2 _armRHoldStartPosition;
    Engine::Vec2 _armRShoulderStartPosition;
    Engine::Vec2 _finalWeaponPosition;
    Engine::Vec2 _finalRightHoldArmPosition;
    Engine::Vec2 _finalBowLinePosition;
};

} // namespace Valdrin::Control
