/*
 * Gives throwing enemies their health, gear chances, upper body aim and weapon drop. Both ways of
 * turning the body end in SetUpperBodyAngle, which keeps the angle within the limits that OnCreate
 * copies from the starting values.
 */
#include "game/enemies/thrower_role.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/dropped_piece.hpp"
#include "game/foundation/fight_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/config_tables.hpp"

#include <algorithm>

namespace Valdrin::Role {

void ThrowerRole::OnCreate() {
    BaseRole::OnCreate();
    MinEulerAngle = _startMinAngle;
    MaxEulerAngle = _startMaxAngle;
}

void ThrowerRole::LoadConfiguration() {
    const auto& row = EnemyConfigSheet::Get(id);
    SetMaxHp(Manager::GameData::Instance().GetHp(row.maxHp, IsBoss));
    ChanceToShield = row.chanceToShield;
    ChanceToHelmet = row.chanceToHelmet;
}

void ThrowerRole::SetUpperBodyAngle(float angle) {
    if (!IsAlive() || !UpperBodyTrans) return;
    UpperBodyTrans->GetTransform().SetLocalRotation(std::clamp(angle, MinEulerAngle, MaxEulerAngle));
}

void ThrowerRole::RotateUpperBody(float delta) {
    if (!IsAlive() || !UpperBodyTrans) return;
    // The reading is brought into (-180, 180] before delta is added. With limits of -30 and 60,
    // 350 plus 5 becomes -5; unwrapped, 355 would be clamped to 60.
    float z = UpperBodyTrans->GetTransform().LocalRotation();
    while (z > 180)
        z -= 360;
    while (z <= -180)
        z += 360;
    SetUpperBodyAngle(z + delta);
}

void ThrowerRole::ReleaseWeapon() {
    DropHeldWeapon(*this);
}

void DropHeldWeapon(BaseRole& role) {
    Engine::SceneObject* held = role.WeaponTrans.Get();
    if (!held) return;
    const CharacterPart* hand = role.PartHolderWeapon.Get();
    // The weapon keeps the hand's velocity as it falls, or starts at rest when there is no hand.
    DroppedPiece::Drop(*held, hand ? hand->GetBodyVelocity() : Engine::Vec2{}, Utilities::GameConst::TIME_AUTO_POOL);
    role.WeaponTrans.Reset();
}

} // namespace Valdrin::Role
