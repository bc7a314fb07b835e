/*
 * Spawns toast messages and reward confirmations into the world. CreateInform picks a template by
 * type, spawns it from a pool and fills in its text, while CreateReward instantiates a fresh
 * object and hands it its text, icon and path. Post just adds to a static queue, and OnFrame later
 * drains that queue through CreateInform, so a post needs no live manager.
 */
#include "game/feedback/inform_manager.hpp"

#include "engine/core/trace.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/feedback/inform.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Manager {

using Utilities::InformType;

Misc::Inform* InformManager::CreateInform(InformType type, std::string_view content) {
    // A type other than Warning or Information falls through to the alert template.
    const Engine::Template& t = type == InformType::Warning       ? warning
                                : type == InformType::Information ? information
                                                                  : alert;
    if (!t.Build) return nullptr;
    // The home scene has no pools of its own; toasts bring theirs.
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    if (!pools) pools = &Engine::PoolManager::Create(GetWorld());
    Engine::SceneObject* o = pools->Get(Utilities::GameConst::INFROM_POOL).Spawn(t, {0, 0}, 0);
    if (!o) return nullptr;
    o->GetTransform().SetLocalPosition({0, 0});
    auto* inform = o->GetComponent<Misc::Inform>();
    if (!inform) return nullptr;
    inform->SetContent(content);
    if (Engine::Trace::On())
        Engine::Trace::Emit("inform", {{"type", Misc::Inform::TypeName(inform->type)}, {"text", inform->contentText}});
    return inform;
}

Misc::RewardFlight* InformManager::CreateReward(std::string_view text, Misc::RewardFlight::Icon icon,
                                                Engine::Vec2 from, Engine::Vec2 to) {
    if (!reward.Build) return nullptr;
    Engine::SceneObject* o = GetWorld().Instantiate(reward);
    auto* flight = o ? o->GetComponent<Misc::RewardFlight>() : nullptr;
    if (!flight) return nullptr;
    // Set once the object exists: RewardFlight draws nothing while Text is empty.
    flight->Text = text;
    flight->Kind = icon;
    flight->From = from;
    flight->To = to;
    return flight;
}

void InformManager::Post(InformType type, std::string content) {
    _posted.push_back({type, std::move(content)});
}

void InformManager::OnFrame() {
    // The queue is static, so posts made before the manager is the instance wait here in the order
    // they came.
    if (_posted.empty() || !IsInstance()) return;
    // Swapped out first: showing a toast may post again.
    std::vector<Posted> posted;
    posted.swap(_posted);
    for (const Posted& p : posted)
        CreateInform(p.Type, p.Content);
}

} // namespace Valdrin::Manager
