#include "game/feedback/flicker.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "game/combat/base_role.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_helper.hpp"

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
    // At the default chance of 100 no draw can be above it, so the attempt goes through.
    if (_chance < Utilities::GameHelper::GetRandomInteger(0, 100, false)) return;
    Manager::Factory::Instance().CreateEfx(Utilities::EffectType::Flicker, role->GetTransform().Position());
    role->Object().SetActive(false);
    // A repeat while a return is pending replaces it, so the wait starts over and one return
    // remains.
    GetWorld().GetScheduler().Cancel(_end);
    _end = GetWorld().GetScheduler().After(_timeHiding, [this] { EndFlicker(); }, this);
}

void Flicker::EndFlicker() {
    _end = {};
    // A fighter cleared away while hidden is not brought back.
    Role::BaseRole* role = _role.Get();
    if (!role) return;
    // Moved while still hidden, so its bodies wake up at the new place.
    if (RandomPosition) role->GetTransform().SetPosition(RandomPosition(*role));
    role->Object().SetActive(true);
}

} // namespace Valdrin::Misc
