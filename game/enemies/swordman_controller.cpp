/*
 * Moves a melee enemy to its stopping place and keeps its blade in step with its animations.
 * OnFirstFrame fixes the start, the end and the start time, and Walk derives each position from
 * them until it sets _arrived, which lets StartAttack through. StartAttack only triggers the
 * animation; the blade goes live when the role calls SetAttack. OnFrame switches the blade off
 * when the swordman is dead or has left the attack state in mid-swing.
 */
#include "game/enemies/swordman_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/render/animation.hpp"
#include "game/combat/player_role.hpp"
#include "game/enemies/swordman_attack.hpp"
#include "game/enemies/swordman_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/progression/fight_tunables.hpp"

#include <algorithm>

namespace Valdrin::Control {

namespace GameConst = Utilities::GameConst;

void SwordmanController::OnCreate() {
    _swordman = GetComponent<Role::SwordmanRole>();
    _target = Role::Player::GameObj();
}

void SwordmanController::OnEnabled() {
    Role::PlayerRole::OnPlayerDie.SubscribeWhileLive(this, [this] { OnPlayerDie(); });
    Role::PlayerRole::OnPlayerRespawn.SubscribeWhileLive(this, [this] { OnPlayerRespawn(); });
}

void SwordmanController::OnDisabled() {
    GetWorld().GetScheduler().Cancel(_pendingCall);
    SetAttack(false);
}

bool SwordmanController::Alive() const {
    return _swordman && _swordman->IsAlive();
}

void SwordmanController::OnFirstFrame() {
    // The drop comes before the start is recorded, so the whole walk runs at the lowered height.
    _currentPosition = GetTransform().Position() - Engine::Vec2{0, WalkDrop};
    GetTransform().SetPosition(_currentPosition);
    _startPositionX = _currentPosition.x;
    // The player may not have existed at OnCreate. Its position is read once, so later moves do
    // not shift the end; with no player the end equals the start.
    if (!_target) _target = Role::Player::GameObj();
    _finalPositionX =
        _target ? _target->GetTransform().Position().x + Data::Fight().Enemies.SwordmanStop : _startPositionX;
    _movingTime = GetWorld().GetClock().GameTime();
    _started = true;
    if (Role::SwordmanRole* role = _swordman.Get()) role->SetControl(this);
    if (SwordmanAttack* blade = attackComp.Get()) blade->SetControl(this);
}

void SwordmanController::OnFrame() {
    if (!Alive()) {
        // The death switched the animation off, so no end-of-blow event comes.
        SetAttack(false);
        return;
    }
    Engine::Animator* anim = _swordman->Anim.Get();
    // A blow cut short (a flinch, the player's death) never reports its end.
    if (_swinging && anim && !anim->IsInState(ATTACK_STATE)) SetAttack(false);
    Walk();
}

void SwordmanController::Walk() {
    if (_stopMove || !_started) return;
    _temp = static_cast<float>((GetWorld().GetClock().GameTime() - _movingTime) /
                               Data::Fight().Enemies.SwordmanWalk);
    // From 20 to 10 with a walk of 5 s, 2 s gives _temp 0.4 and x 16. The clamp makes a late last
    // frame land exactly on the end.
    const float x = Engine::Lerp(_startPositionX, _finalPositionX, std::clamp(_temp, 0.0f, 1.0f));
    GetTransform().SetPosition({x, _currentPosition.y});
    Engine::Animator* anim = _swordman->Anim.Get();
    if (_temp >= 1) {
        _stopMove = true;
        _arrived = true;
        if (anim) anim->SetTrigger(GameConst::IDLE_TRIGGER);
        return;
    }
    // A flinch on the way ends in the standing pose; the legs go on walking.
    if (anim && !anim->IsInState(WALK_STATE) && !anim->IsInState(HIT_STATE)) anim->Play(WALK_STATE, 0.15f);
}

void SwordmanController::StartAttack() {
    if (_isPlayerDie || !_arrived || !Alive()) return;
    if (Engine::Animator* anim = _swordman->Anim.Get()) anim->SetTrigger(GameConst::ATTACK_TRIGGER);
}

void SwordmanController::SetAttack(bool enable) {
    SwordmanAttack* blade = attackComp.Get();
    if (!blade) return;
    // The report must come before ClearStruck wipes the result. It needs _swinging, so repeated
    // switching off reports a swing once.
    if (!enable && _swinging && Engine::Trace::On()) Engine::Trace::Emit("slash", {{"hit", blade->Struck()}});
    _swinging = enable;
    blade->ClearStruck();
    blade->SetColliderStatus(enable);
    blade->CanAttack = enable;
}

void SwordmanController::OnPlayerDie() {
    _stopMove = true;
    _isPlayerDie = true;
    // A continue trigger left from an earlier respawn would otherwise break into the cheer.
    GetWorld().GetScheduler().Cancel(_pendingCall);
    SetAttack(false);
    if (_swordman)
        if (Engine::Animator* anim = _swordman->Anim.Get()) anim->SetTrigger(GameConst::CONGRAT_TRIGGER);
}

void SwordmanController::OnPlayerRespawn() {
    // Only an unfinished walk is released; at _temp 1 or more the swordman has arrived and stays
    // put.
    if (_temp < 1) _stopMove = false;
    _isPlayerDie = false;
    _target = Role::Player::GameObj();
    auto& scheduler = GetWorld().GetScheduler();
    scheduler.Cancel(_pendingCall);
    _pendingCall = scheduler.After(
        Data::Fight().Enemies.SwordmanResume,
        [this] {
            // The swordman can die during the delay.
            if (!Alive()) return;
            if (Engine::Animator* anim = _swordman->Anim.Get()) anim->SetTrigger(GameConst::CONTINUE_TRIGGER);
        },
        this);
}

} // namespace Valdrin::Control
