/*
 * A tile is loaded by SetUp while hidden, and being shown is what pays it: OnEnabled claims once,
 * adding either gold or one craft. SetUp therefore has to come before the activation, with the
 * right claimed flag.
 */
#include "game/screens/reward_item_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/reward_config_data.hpp"
#include "game/progression/weapon_data_handler.hpp"

#include <string>

namespace Valdrin::UI {

void RewardItemUI::SetUp(int id, const std::vector<Engine::PictureShape>& vis, bool claimed, int gold) {
    _id = id;
    _gold = gold;
    _claimed = claimed;
    if (visual) visual->Shapes = vis;
    if (Engine::Label* text = Label.Get()) {
        const auto* weapon = Manager::WeaponDataHandler::Instance().GetWeaponData(id);
        // The gold id is tested first, so it never reads as a weapon. An id without weapon data
        // still gets a plain "+1 craft".
        text->Text = id == Data::Scriptable::RewardConfigData::GOLD_REWARD ? "+" + std::to_string(gold) + " gold"
                     : weapon                                           ? "+1 craft: " + weapon->name
                                                                        : std::string("+1 craft");
    }
}

void RewardItemUI::SetDisable() {
    if (Object().ActiveSelf()) Object().SetActive(false);
}

void RewardItemUI::OnEnabled() {
    if (_claimed) return;
    // Set before paying, so a showing that happens during the claim cannot pay twice.
    _claimed = true;
    Claim(false);
}

void RewardItemUI::Claim(bool isTest) {
    if (isTest) {
        Logger::ExtendLog::Log("Claimed: an craft in id: " + std::to_string(_id));
        return;
    }
    if (_id == Data::Scriptable::RewardConfigData::GOLD_REWARD)
        Manager::GameData::Instance().AddGold(_gold);
    else
        Manager::WeaponDataHandler::Instance().AddCraftAt(_id, 1);
}

Engine::RectTransform* RewardItemUI::RectTrans() {
    // Looked up on first use and kept; callers test the result for null.
    if (!_transform) _transform = Object().GetComponent<Engine::RectTransform>();
    return _transform.Get();
}

} // namespace Valdrin::UI
