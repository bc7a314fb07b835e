/*
 * Hides a fighter for a short time and brings it back, usually at a new place. A successful
 * attempt switches the fighter's object off and leaves a scheduled call to choose the place, move
 * it and switch it on again. The handle of that call doubles as the hiding state. SetRoleChance
 * has to come first, as without a role an attempt does nothing.
 */
#include "game/enemies/flicker.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/level/enemy_manager.hpp"

namespace Valdrin::Misc {

void Flicker::SetRoleChance(Role::BaseRole* role, int chance) {
    _role = role;
    _chance = chance;
    if (Logger::ExtendLog::Enabled() && role)
        Logger::ExtendLog::Log(role->Object().Name() + " have chance flicker: " + std::to_string(chance));
}

void Flicker::Flick() {
    Role::BaseRole* role = _role.Get();
    if (!role || !role->IsAlive()) return;
    // With a chance of 30 the draws 0 to 30 pass and 31 to 99 fail.
    if (_chance < Utilities::GameHelper::GetRandomInteger(0, 100, false)) return;
    Manager::Factory::Instance().CreateEfx(Utilities::EffectType::Flicker, role->GetTransform().Position());
    role->Object().SetActive(false);
    GetWorld().GetScheduler().Cancel(_end);
    _end = GetWorld().GetScheduler().After(_timeHiding, [this] { EndFlicker(); }, this);
}

void Flicker::EndFlicker() {
    // Cleared before the role is checked, so IsHiding turns false even when the fighter is gone.
    _end = {};
    // A fighter cleared away while hidden is not brought back.
    Role::BaseRole* role = _role.Get();
    if (!role) return;
    // Moved while still hidden, so its bodies wake up at the new place.
    role->GetTransform().SetPosition(NewPosition(*role));
    role->Object().SetActive(true);
}

Engine::Vec2 Flicker::NewPosition(Role::BaseRole& role) {
    if (RandomPosition) return RandomPosition(role);
    auto* enemy = dynamic_cast<Role::EnemyRole*>(&role);
    if (!enemy) return role.GetTransform().Position();
    auto& director = Manager::EnemyManager::Instance();
    // Read before GetRandomPosition picks a seat, so the trace can tell the old seat from the new.
    const int from = director.SeatAt(role.GetTransform().Position());
    const Engine::Vec2 to = director.GetRandomPosition(*enemy);
    if (Engine::Trace::On())
        Engine::Trace::Emit("flicker", {{"from_seat", from}, {"to_seat", director.LastSeat()}});
    return to;
}

} // namespace Valdrin::Misc
