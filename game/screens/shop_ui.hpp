#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/color.hpp"
#include "game/screens/inventory_ui.hpp"

#include <vector>

namespace Engine {
class Button;
}

namespace Valdrin::UI {

// The shop popup's tabs. Sits on the popup's object, so it hears each showing: the showing
// selects the tab ordered while the shop was closed (or the first), and forgets the order.
class ShopUI : public Engine::Component {
public:
    std::vector<TabItem> tabs;
    Engine::Ref<Engine::SceneObject> tabBoss;
    // The tab buttons, in tab order; the chosen one wears the chosen face.
    std::vector<Engine::Ref<Engine::Button>> TabButtons;
    struct TabLook {
        Engine::Color Face;
        Engine::Color ChosenFace;
        Engine::Color Text;
        Engine::Color ChosenText;
    } tabLook;

    void OpenTab(int id);
    // Opens the shop on that tab (negative reads as the first), or switches to it when the
    // shop is already showing.
    void OrderOpenTab(int index);
    int CurrentTab() const { return _currentTabId; }

protected:
    void OnCreate() override;
    void OnEnabled() override;

private:
    void ShowChosenTab();

    int _tabLength = 0;
    int _currentTabId = 0;
    int _orderIndex = 0;
};

} // namespace Valdrin::UI
