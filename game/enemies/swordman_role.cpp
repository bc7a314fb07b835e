/*
 * Links a melee fighter's animation and death to its controller: Attack and AfterAttack switch the
 * blade on and off, and ReleaseWeapon lets the sword fall. SetControl must be called first, since
 * without a controller a blow does nothing.
 */
#include "game/enemies/swordman_role.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/dropped_piece.hpp"
#include "game/combat/fight_events.hpp"
#include "game/enemies/swordman_controller.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Role {

void SwordmanRole::LoadConfiguration() {
    // Set before the lookup, so it holds even when the id has no row; health and helmet chance
    // then keep their values.
    ChanceToShield = 0;
    auto& rows = EnemyConfigSheet::GetDictionary();
    auto row = rows.find(id);
    if (row == rows.end()) return;
    SetMaxHp(Manager::GameData::Instance().GetHp(row->second.maxHp, IsBoss));
    ChanceToHelmet = row->second.chanceToHelmet;
}

void SwordmanRole::SetControl(Control::SwordmanController* controller) {
    _controller = controller;
}

void SwordmanRole::Attack(float /*force*/) {
    Control::SwordmanController* controller = _controller.Get();
    if (!controller) return;
    Role::FightEvents::OnSound.Invoke(Utilities::GameplayAudioType::SwordSwoosh);
    controller->SetAttack(true);
}

void SwordmanRole::AfterAttack() {
    if (Control::SwordmanController* controller = _controller.Get()) controller->SetAttack(false);
}

void SwordmanRole::ReleaseWeapon() {
    Engine::SceneObject* sword = WeaponTrans.Get();
    if (!sword) return;
    // The blade goes dead before the sword leaves the hand, so the falling sword deals no blow.
    if (Control::SwordmanController* controller = _controller.Get()) controller->SetAttack(false);
    const Engine::Vec2 velocity = PartHolderWeapon ? PartHolderWeapon->GetBodyVelocity() : Engine::Vec2{};
    DroppedPiece::Drop(*sword, velocity, Data::Fight().Enemies.DroppedSwordTime);
    // With the reference cleared, a second call returns early.
    WeaponTrans.Reset();
}

} // namespace Valdrin::Role
