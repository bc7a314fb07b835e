/*
 * Builds the settings popup: a frame with a title and Close button, three switch rows and a
 * version label, all handed to one SettingsUI on the window. AddSwitch makes each row and returns
 * its button and tick, which BuildSettingsPopup stores in the matching fields. MakePopup turns the
 * finished frame into the popup that is returned. SettingsScreenSpec lists the layout entries that
 * belong to this popup, and PopupScreenSpec combines them with the screen's name.
 */
#include "game/content/settings_layout.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/layouts.hpp"
#include "game/content/ui_build.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/settings_ui.hpp"

namespace Valdrin::Content {

using Engine::SceneObject;
using Engine::World;

namespace {

const char* const SCREEN = "settings";

// Two borrowed pointers to parts of a row; the scene owns the objects.
struct Switch {
    Engine::Button* Button;
    SceneObject* Tick;
};

// One line: the setting's name on the left, its box on the right with the tick inside.
Switch AddSwitch(World& w, SceneObject* window, const char* name, const char* caption, int line,
                 const Engine::ScreenLayout& L) {
    SceneObject* row = w.CreateObject(name, window);
    Rect(row, L["Row"])->AnchoredPosition.y = L["Slots"].Value("first_y") + L["Slots"].Value("step_y") * line;
    AddPanel(row, L["Row"])->Shadow = false;
    AddText(w, row, "Name", caption, L["Row.Name"])->Align = Engine::TextAlign::Left;
    // The popup binds the click itself.
    Engine::Button* box = AddButton(w, row, "Switch", "", L["Row.Switch"], [] {});
    // The tick is a child of the box, so it moves and hides with it, yet it can be switched on its
    // own.
    SceneObject* tick = w.CreateObject("Tick", &box->Object());
    Rect(tick, L["Row.Tick"]);
    AddPanel(tick, L["Row.Tick"])->Shadow = false;
    return {box, tick};
}

} // namespace

const Engine::ScreenSpec& SettingsScreenSpec() {
    const auto& TEXT = TextNeeds();
    const auto& BUTTON = TextNeeds();
    // Static like the spec built from it, so both are made once, on the first call.
    static const std::vector<Engine::WidgetSpec> OWN{
        // The first line's centre height in the window and the step to the next.
        {"Slots", {"first_y", "step_y"}},
        {"Row", {"size", "color", "corner"}},
        {"Row.Name", TEXT},
        {"Row.Switch", BUTTON},
        {"Row.Tick", {"position", "size", "color", "corner"}},
        {"Version", TEXT},
    };
    static const Engine::ScreenSpec spec = PopupScreenSpec(SCREEN, OWN);
    return spec;
}

UI::Popup* BuildSettingsPopup(World& w, SceneObject* canvas, const char* name) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    const PopupFrame frame = AddPopupFrame(w, canvas, name, "SETTINGS", L["Backdrop"], L["Window"], L["Title"]);
    SceneObject* window = frame.Window;
    auto* settings = window->AddComponent<UI::SettingsUI>();
    // The Close callback holds a Ref and tests it before the call, so a click does nothing once
    // the component is gone.
    Engine::Ref<UI::SettingsUI> ref = settings;
    AddButton(w, window, "Close", "Close", L["Close"], [ref] {
        if (ref) ref->OnClose();
    });

    // The number is the row's line, counted from 0 at the top entry; a new switch takes the next
    // number, and the window must have room for it.
    const Switch music = AddSwitch(w, window, "Music", "Music", 0, L);
    const Switch sound = AddSwitch(w, window, "Sound", "Sound effects", 1, L);
    const Switch vibration = AddSwitch(w, window, "Vibration", "Vibration", 2, L);
    settings->bgmButton = music.Button;
    settings->checkmarkBGM = music.Tick;
    settings->sfxButton = sound.Button;
    settings->checkmarkSFX = sound.Tick;
    settings->vibrateButton = vibration.Button;
    settings->checkmarkVibrate = vibration.Tick;
    // Made empty; SettingsUI gets the label so that the text can be filled in later.
    Engine::Label* version = AddText(w, window, "Version", "", L["Version"]);
    version->Bold = false;
    settings->version = version;

    return MakePopup(frame);
}

} // namespace Valdrin::Content
