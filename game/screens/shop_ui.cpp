/*
 * Keeps one shop page active at a time and paints the tab buttons to match. The popup being
 * enabled and an order from elsewhere both end in OpenTab. An order made while the object is
 * inactive waits in _orderIndex until OnEnabled uses it and resets it to 0.
 */
#include "game/screens/shop_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/screens/screen_transition.hpp"

#include <algorithm>

namespace Valdrin::UI {

void ShopUI::OnCreate() {
    _tabLength = static_cast<int>(tabs.size());
}

void ShopUI::OnEnabled() {
    OpenTab(_orderIndex);
    _orderIndex = 0;
}

void ShopUI::OpenTab(int id) {
    if (id < 0 || id >= _tabLength) {
        Logger::ExtendLog::LogWarning("Error open shop tab: Out of bounds");
        return;
    }
    if (id != _currentTabId) {
        _currentTabId = id;
        for (int i = 0; i < _tabLength; ++i)
            tabs[static_cast<size_t>(i)].SetActive(i == id);
    }
    // Runs even when the id is unchanged, so the buttons are repainted on each valid opening.
    ShowChosenTab();
}

void ShopUI::ShowChosenTab() {
    for (size_t i = 0; i < TabButtons.size(); ++i) {
        Engine::Button* button = TabButtons[i].Get();
        if (!button) continue;
        const bool chosen = static_cast<int>(i) == _currentTabId;
        button->Normal = chosen ? tabLook.ChosenFace : tabLook.Face;
        button->Pressed = button->Normal.Darker(0.15f);
        if (auto* text = button->Object().GetComponentInChildren<Engine::Label>())
            text->Tint = chosen ? tabLook.ChosenText : tabLook.Text;
    }
}

void ShopUI::OrderOpenTab(int index) {
    // Stored before the popup opens, because OnEnabled takes the tab from here. An order of -3
    // becomes 0, while one past the last tab is still refused by OpenTab.
    _orderIndex = std::max(0, index);
    if (Object().ActiveInHierarchy()) {
        OpenTab(_orderIndex);
        _orderIndex = 0;
    } else {
        ScreenTransition::Instance().OpenPopup(Utilities::GameConst::POP_UP_SHOP);
    }
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
}

} // namespace Valdrin::UI
