/*
 * Keeps two maps in step: the open popups of each level in order of opening, and the level
 * recorded for each name. OnCreatUI fills both, and the closing methods go through the name to
 * find the level and clear both. Popups are held by handles that become empty when the popup is
 * destroyed, so a handle is checked before use.
 */
#include "game/screens/popup_stack.hpp"

#include "engine/core/scene_object.hpp"
#include "game/screens/popup.hpp"

#include <algorithm>

namespace Valdrin::UI {

namespace {

auto Find(PopupStack::PopupList& list, const Popup* ui) {
    return std::find_if(list.begin(), list.end(), [ui](const Engine::Ref<Popup>& p) { return p.Get() == ui; });
}

} // namespace

void PopupStack::OnCreate() {
    Singleton::OnCreate();
    // The index operator creates the empty list, so level 0 exists from the start.
    _allStack[0];
}

bool PopupStack::Push(int uilevel, Popup* ui) {
    PopupList& list = _allStack[uilevel];
    if (!ui || Find(list, ui) != list.end()) return false;
    list.emplace_back(ui);
    return true;
}

void PopupStack::OnCreatUI(int uilevel, Popup* ui, const std::string& uiBehaviourName) {
    // A popup refused as null or as already listed leaves the recorded names untouched.
    if (Push(uilevel, ui)) _allUIStackSite[uiBehaviourName] = uilevel;
}

int PopupStack::GetUILevel(const std::string& uiName) const {
    auto it = _allUIStackSite.find(uiName);
    return it == _allUIStackSite.end() ? -1 : it->second;
}

void PopupStack::RemoveUI(const std::string& uiName, Popup* ui) {
    auto site = _allUIStackSite.find(uiName);
    // The name leads to the level, so an unrecorded name ends here, even when the popup itself is
    // listed.
    if (site == _allUIStackSite.end()) return;
    auto level = _allStack.find(site->second);
    if (level == _allStack.end()) return;
    auto it = Find(level->second, ui);
    if (it != level->second.end()) level->second.erase(it);
    _allUIStackSite.erase(site);
}

Popup* PopupStack::GetLastUI(int uilevel) const {
    auto level = _allStack.find(uilevel);
    if (level == _allStack.end() || level->second.empty()) return nullptr;
    // Can also be null when the newest popup was destroyed, since this const lookup drops no empty
    // handles.
    return level->second.back().Get();
}

bool PopupStack::CloseLastUI(int uilevel) {
    auto level = _allStack.find(uilevel);
    if (level == _allStack.end()) return true;
    PopupList& list = level->second;
    // A popup destroyed with its objects leaves an empty handle; it has nothing left to hide.
    while (!list.empty() && !list.back()) list.pop_back();
    if (list.empty()) return true;
    Popup* last = list.back().Get();
    last->Hide();
    // Looks the popup up by its object's name, so OnCreatUI must have been given that same name.
    RemoveUI(last->Object().Name(), last);
    return false;
}

void PopupStack::CloseAllStack() {
    auto zero = _allStack.find(0);
    if (zero == _allStack.end()) return;
    // The loop erases from the list itself, which would invalidate the iterators of a walk over
    // the original.
    const PopupList copy = zero->second;
    for (const Engine::Ref<Popup>& ref : copy) {
        Popup* ui = ref.Get();
        if (!ui) continue;
        const std::string& name = ui->Object().Name();
        auto site = _allUIStackSite.find(name);
        if (site == _allUIStackSite.end()) continue;
        auto level = _allStack.find(site->second);
        if (level == _allStack.end()) continue;
        ui->Hide();
        auto it = Find(level->second, ui);
        if (it != level->second.end()) level->second.erase(it);
        _allUIStackSite.erase(site);
    }
}

void PopupStack::ClearStack() {
    // Drops the level 0 entry too; lookups treat a missing level as empty and Push creates it
    // anew.
    _allStack.clear();
    _allUIStackSite.clear();
}

} // namespace Valdrin::UI
