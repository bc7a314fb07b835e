#pragma once

#include "engine/core/ref.hpp"
#include "game/foundation/singleton.hpp"

#include <map>
#include <string>
#include <vector>

namespace Valdrin::UI {

class Popup;

// The open popups per level, oldest first, so back closes the newest one. A popup occurs at most
// once in a level's list, and a name is recorded exactly while its popup is listed. The
// screen-transition facility keeps it current and uses level 0 only.
class PopupStack : public Utilities::Singleton<PopupStack> {
public:
    using PopupList = std::vector<Engine::Ref<Popup>>;

    // Creates the level's list when missing; false when `ui` is already in it.
    bool Push(int uilevel, Popup* ui);
    // Push, and when that added it, records the name on the level.
    void OnCreatUI(int uilevel, Popup* ui, const std::string& uiBehaviourName);
    // The recorded level, or -1.
    int GetUILevel(const std::string& uiName) const;
    void RemoveUI(const std::string& uiName, Popup* ui);
    // Null when the level is missing or empty.
    Popup* GetLastUI(int uilevel) const;
    // True when the level had nothing to close; otherwise hides and removes the newest popup.
    bool CloseLastUI(int uilevel);
    // Hides and removes every recorded popup of level 0, oldest first.
    void CloseAllStack();
    // Forgets everything without hiding anything.
    void ClearStack();

    const std::map<int, PopupList>& AllStack() const { return _allStack; }
    const std::map<std::string, int>& AllUIStackSite() const { return _allUIStackSite; }

protected:
    void OnCreate() override;

private:
    std::map<int, PopupList> _allStack;
    std::map<std::string, int> _allUIStackSite;
};

} // namespace Valdrin::UI
