/*
 * Turns a press, drag and release into an aimed throw. Each frame OnFrame first checks that the
 * player may act, then records the press point, derives angle and force from the drag, and on
 * release passes the force to PlayerRole::Attack. DrawTrailLine feeds that same force to the
 * trajectory and the dotted line. Points are compared in the player's local space, through
 * TouchPoint.
 */
#include "game/combat/player_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/combat/line_controller.hpp"
#include "game/combat/player_role.hpp"
#include "game/combat/trajectory.hpp"
#include "game/foundation/fight_const.hpp"

#include <algorithm>
#include <cmath>

namespace Valdrin::Control {

namespace GameConst = Utilities::GameConst;

void PlayerController::OnCreate() { _player = GetComponent<Role::PlayerRole>(); }

void PlayerController::OnFirstFrame() {
    _tempListPosition.reserve(16);
    if (Role::PlayerRole* p = _player.Get()) {
        p->SetStartAngle();
        if (p->Line) p->Line->SetLineActive(false);
    }
}

Engine::Vec2 PlayerController::TouchPoint(Engine::Vec2 pixel) {
    Engine::Camera* cam = Engine::Camera::Main();
    Engine::Vec2 world = cam ? cam->ScreenToWorld(pixel) : pixel;
    _mousePosition = {world.x, world.y, 0};
    return GetTransform().InverseTransformPoint(world);
}

void PlayerController::OnFrame() {
    Role::PlayerRole* player = _player.Get();
    // Input waits for the ordered spear to leave, not only for the short lock after the order:
    // a drag taken up before the release moment would cost the first spear.
    if (_isPlayCastAnim || !player || !player->IsAlive() || player->AttackPending() || player->FightWon()) return;
    // A tap on the interface (pause, power-ups) never also throws.
    if (Engine::UiCanvas::PointerTaken(GetWorld())) return;
    auto& pointer = Engine::Pointer::Shared();
    auto hideLine = [player] {
        if (player->Line) player->Line->SetLineActive(false);
    };

    if (pointer.WentDown()) {
        _timeCounter = 0;
        _startingShoot = true;
        _currentForce = _originForce;
        // Not the frame's last position: a flick's first move can arrive with its press.
        _firstPosition = TouchPoint(pointer.DownPosition());
    }
    bool insideDeadZone = false;
    if ((pointer.IsDown() || pointer.WentDown()) && _startingShoot) {
        _currentPosition = TouchPoint(pointer.Position());
        _distanceBetween = Engine::Vec2::Distance(_currentPosition, _firstPosition);
        if (_distanceBetween <= GameConst::MINIMUM_DISTANCE_TO_SHOOT) {
            // The negative force outlasts this frame: a release whose frame skips this block still
            // finds it and throws nothing.
            _currentForce = -1;
            hideLine();
            insideDeadZone = true;
        } else {
            Engine::Vec2 drag = _currentPosition - _firstPosition;
            // Dragging by (-3, -3) gives -135 degrees, which the next step turns into 45, up and
            // to the right; (-3, 3) gives 135 and becomes -45.
            float a = std::atan2(drag.y, drag.x) * 180.0f / GameConst::SHORT_PI;
            // Pulling back to the left aims to the right: the aim always points into the right half.
            if (_currentPosition.x < _firstPosition.x) a = a <= 0 ? a + 180 : a - 180;
            _angle = a;
            player->SetUpperBodyAngle(a - GameConst::ANGLE_THRESHOLD);
            // Power counts from the edge of the dead zone, so it grows from the origin force
            // without a jump, and the cap sets the strongest throw.
            _distanceBetween = std::min(_distanceBetween - GameConst::MINIMUM_DISTANCE_TO_SHOOT,
                                        GameConst::MAXIMUM_LINE_THRESHOLD);
            _currentForce = _originForce + _distanceBetween * _forcePerUnit;
            // The preview waits until the drag has spent more than the delay outside the dead
            // zone. Going back inside hides the line but does not reset the timer; a new press or
            // a throw does.
            if (_timeCounter > _timeDelay) DrawTrailLine();
            _timeCounter += GetWorld().GetClock().DeltaTime();
        }
    }
    if (pointer.WentUp() && !insideDeadZone && _startingShoot && _currentForce > 0) {
        _timeCounter = 0;
        // The next throw needs a fresh press.
        _startingShoot = false;
        _isPlayCastAnim = true;
        player->Attack(_currentForce);
        hideLine();
        // Lifts the cast lock set above after 0.1 s; until then OnFrame returns early.
        GetWorld().GetScheduler().After(0.1f, [this] { DelayCanAttack(); }, this);
    }
}

void PlayerController::DrawTrailLine() {
    Role::PlayerRole* player = _player.Get();
    Engine::SceneObject* launch = player ? player->WeaponTrans.Get() : nullptr;
    if (!launch) return;
    const Engine::Transform& t = launch->GetTransform();
    // The direction is a unit vector along the launch point's rotation, so the preview follows the
    // upper body angle set earlier in the frame.
    Engine::Vec2 d = Engine::RotateDegrees({1, 0}, t.Rotation());
    // Used when there is no physics world to ask.
    float gravityY = -9.81f;
    if (Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current()) gravityY = physics->Gravity().y;
    ComputeTrajectory(t.Position(), d, _currentForce, _originForce, gravityY, _tempListPosition);
    if (player->Line) {
        // The divisor is the largest force a capped drag can add, so the share runs from 0 at the
        // origin force to 1 at full pull.
        player->Line->SetPower((_currentForce - _originForce) /
                               (GameConst::MAXIMUM_LINE_THRESHOLD * _forcePerUnit));
        player->Line->SetListPosition(_tempListPosition);
        player->Line->SetLineActive(true);
    }
}

} // namespace Valdrin::Control
