#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "game/progression/fight_tunables.hpp"

#include <vector>

namespace Valdrin::Role {
class PlayerRole;
}

namespace Valdrin::Control {

// One-finger aiming: touch, drag, release. The drag's direction turns the upper body, its length
// beyond a small dead zone sets the power, and a dotted line previews the flight.
class PlayerController : public Engine::Component {
public:
    float _originForce = Data::Fight().Weapons.OriginForce;
    float _forcePerUnit = Data::Fight().Weapons.ForcePerUnit;

    void DelayCanAttack() { _isPlayCastAnim = false; }
    float CurrentForce() const { return _currentForce; }
    float Angle() const { return _angle; }
    const std::vector<Engine::Vec3>& TrajectoryPoints() const { return _tempListPosition; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Engine::Vec2 TouchPoint(Engine::Vec2 pixel);
    void DrawTrailLine();

    Engine::Ref<Role::PlayerRole> _player;
    float _currentForce = 400;
    Engine::Vec2 _firstPosition;
    Engine::Vec2 _currentPosition;
    bool _startingShoot = false;
    bool _isPlayCastAnim = false;
    Engine::Vec3 _mousePosition;
    float _distanceBetween = 0;
    float _angle = 0;
    float _timeDelay = Data::Fight().Weapons.AimRepeat;
    float _timeCounter = 0;
    std::vector<Engine::Vec3> _tempListPosition;
};

} // namespace Valdrin::Control
