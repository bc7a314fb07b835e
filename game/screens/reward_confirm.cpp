/*
 * Turns granted rewards into a short confirmation and plays it. GainOf reduces one reward or a
 * whole bundle to a Gain holding a kind, an id, an amount and a text. ConfirmReward then plays the
 * reward sound and has InformManager show the text with an icon, from the object it came from to
 * where it is kept. The kind is a plain string that also selects the icon and the target.
 */
#include "game/screens/reward_confirm.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/progression/config_tables.hpp"
#include "game/screens/ui_manager.hpp"

namespace Valdrin::UI {

using Utilities::RewardType;

namespace {

// Crafts belong to a weapon and take its name; gold has no sheet row and yields an empty name.
std::string NameOf(RewardType type, int id) {
    switch (type) {
    case RewardType::UnlockWeapon:
    case RewardType::CraftWeapon:
        return ::PlayerWeaponInfoSheet::Get(id).name;
    case RewardType::UnlockHelmet:
        return ::HelmetInfoSheet::Get(id).name;
    case RewardType::UnlockShield:
        return ::ShieldInfoSheet::Get(id).name;
    case RewardType::Item:
        return ::PowerUpSheet::Get(id).itemName;
    case RewardType::Gold:
        break;
    }
    return {};
}

// ConfirmReward compares against "gold" to choose the icon and the target, so that word must stay
// the same in both places.
const char* WhatOf(RewardType type) {
    switch (type) {
    case RewardType::Gold:
        return "gold";
    case RewardType::UnlockWeapon:
        return "weapon";
    case RewardType::CraftWeapon:
        return "crafts";
    case RewardType::UnlockHelmet:
        return "helmet";
    case RewardType::UnlockShield:
        return "shield";
    case RewardType::Item:
        return "power_up";
    }
    return "items";
}

// With X 100 and W 40 the centre lies at 120. A missing object or one without a RectTransform
// gives a default Vec2.
Engine::Vec2 Centre(const Engine::SceneObject* o) {
    const auto* rect = o ? o->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect) return {};
    const Engine::UiRect& r = rect->ScreenRect();
    return {r.X + r.W / 2, r.Y + r.H / 2};
}

} // namespace

Gain GainOf(const Data::RewardData& reward) {
    // Gold has no item behind it, so its id is -1 whatever the reward carries.
    Gain gain{WhatOf(reward.type), reward.type == RewardType::Gold ? -1 : reward._id, reward._amount, {}};
    const std::string amount = std::to_string(reward._amount);
    const std::string name = NameOf(reward.type, reward._id);
    switch (reward.type) {
    case RewardType::Gold:
        gain.Text = "+" + amount + " gold";
        break;
    case RewardType::UnlockWeapon:
    case RewardType::UnlockHelmet:
    case RewardType::UnlockShield:
        // An unlock happens once, so the reward's own amount is overridden.
        gain.Amount = 1;
        gain.Text = name + " unlocked!";
        break;
    case RewardType::CraftWeapon:
        // An amount of 1 reads "craft", others "crafts", as in "+3 <name> crafts".
        gain.Text = "+" + amount + " " + name + (reward._amount == 1 ? " craft" : " crafts");
        break;
    case RewardType::Item:
        gain.Text = "+" + amount + " " + name;
        break;
    }
    return gain;
}

Gain GainOf(const std::vector<Data::RewardData>& rewards, const std::string& itemName) {
    if (rewards.size() == 1) return GainOf(rewards.front());
    // Sums the crafts but sticks at -1 once another type turns up. Crafts of 2 and 3 give 5;
    // crafts of 2, then gold, then crafts of 3 go 2, -1, -1 and count as mixed.
    int crafts = 0;
    for (const Data::RewardData& r : rewards)
        crafts = r.type == RewardType::CraftWeapon && crafts >= 0 ? crafts + r._amount : -1;
    if (crafts > 0) return {"crafts", -1, crafts, "+" + std::to_string(crafts) + " crafts"};
    // For a mixed bundle the amount is the number of rewards, not the sum of their amounts; an
    // empty list also ends here, with 0.
    return {"items", -1, static_cast<int>(rewards.size()), itemName + "!"};
}

void ConfirmReward(const Gain& gain, const Engine::SceneObject* from, const Engine::SceneObject* into) {
    // The source gives both the world and the starting point, so without it there is no sound,
    // text or trace.
    if (!from) return;
    const UIManager* home = from->GetWorld().FindComponent<UIManager>();
    const Engine::RectTransform* target = nullptr;
    const char* to = "card";
    // An explicit destination wins; otherwise gold goes to the home screen's coin and the rest to
    // its inventory button.
    if (!into) {
        const bool gold = gain.What == "gold";
        to = gold ? "gold" : "inventory";
        if (home) target = gold ? home->goldCoinTrans.Get() : home->inventoryButtonTrans.Get();
    }
    const Engine::Vec2 start = Centre(from);
    // With no destination and no home screen, as during a fight, the flight ends where it starts
    // and the text still appears.
    const Engine::Vec2 end = into ? Centre(into) : target ? Centre(&target->Object()) : start;
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Reward);
    Manager::InformManager::Instance().CreateReward(
        gain.Text, gain.What == "gold" ? Misc::RewardFlight::Icon::Coin : Misc::RewardFlight::Icon::Item,
        start, end);
    if (Engine::Trace::On())
        Engine::Trace::Emit(
            "reward",
            {{"what", gain.What}, {"id", gain.Id}, {"amount", gain.Amount}, {"text", gain.Text}, {"to", to}});
}

} // namespace Valdrin::UI
