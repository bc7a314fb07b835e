/*
 * Carries out the archer's shot, its torso turns and the loss of its gear. Attack leaves the held
 * arrow in place and has the factory make another from its transform. ReleaseWeapon lets the held
 * arrow and the string fall and clears both handles, so later calls find nothing to fire or draw.
 * Torso turns, absolute or relative, end in the same clamp.
 */
#include "game/enemies/archer_role.hpp"

#include "engine/core/world.hpp"
#include "engine/render/animation.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/dropped_piece.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/fight_events.hpp"
#include "game/enemies/cast_trace.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/config_tables.hpp"

#include <algorithm>

namespace Valdrin::Role {

void ArcherRole::OnCreate() {
    BaseRole::OnCreate();
    MinEulerAngle = _startMinAngle;
    MaxEulerAngle = _startMaxAngle;
}

void ArcherRole::LoadConfiguration() {
    ChanceToShield = 0;
    const auto& row = EnemyConfigSheet::Get(id);
    SetMaxHp(Manager::GameData::Instance().GetHp(row.maxHp, IsBoss));
    ChanceToHelmet = row.chanceToHelmet;
}

void ArcherRole::SetUpperBodyAngle(float angle) {
    if (UpperTrans) UpperTrans->GetTransform().SetLocalRotation(std::clamp(angle, MinEulerAngle, MaxEulerAngle));
}

void ArcherRole::RotateUpperBody(float delta) {
    if (!UpperTrans) return;
    // Brought into (-180, 180] first because the limits are signed: a torso stored at 350 is
    // really at -10, and a delta of 5 gives -5. Left at 350, it would be clamped to the default
    // upper limit of 10.
    float z = UpperTrans->GetTransform().LocalRotation();
    while (z > 180) z -= 360;
    while (z <= -180) z += 360;
    SetUpperBodyAngle(z + delta);
}

void ArcherRole::Attack(float force) {
    if (!IsAlive()) return;
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::ArrowCreated);
    if (Engine::SceneObject* held = WeaponTrans.Get())
        if (Engine::SceneObject* arrow = Manager::Factory::Instance().CreateArrow(
                _useSpecificWeapon ? _weaponId : 0, held->GetTransform(), force, this))
            TraceCast(*this, *arrow);
    // Counted, like the sound, even when nothing is held or no arrow is made.
    ++FireCount;
}

void ArcherRole::DisableAnim() {
    if (Anim && Anim->Enabled()) Anim->SetEnabled(false);
}

namespace {
// Lets a held piece fall with the hand that held it; it goes with the body.
void Drop(Engine::SceneObject& piece, const CharacterPart* hand) {
    DroppedPiece::Drop(piece, hand ? hand->GetBodyVelocity() : Engine::Vec2{}, Utilities::GameConst::TIME_AUTO_POOL);
}
} // namespace

void ArcherRole::ReleaseWeapon() {
    Engine::SceneObject* arrow = WeaponTrans.Get();
    // With no held arrow the string stays as well; after a release this makes a second call do
    // nothing.
    if (!arrow) return;
    Drop(*arrow, ArmHoldBowTrans.Get());
    if (Engine::ShapeRenderer* line = BowLine.Get()) Drop(line->Object(), ArmHoldBowLineTrans.Get());
    BowLine.Reset();
    WeaponTrans.Reset();
}

} // namespace Valdrin::Role
