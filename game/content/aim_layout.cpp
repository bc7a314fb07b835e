/*
 * Builds the throw lesson's card over the HUD and tints the aim line, taking their looks from one
 * layout screen. The spec lists the entries and values that screen has to hold, and the two
 * builders look them up again by the same names, so a renamed key has to change in both places.
 * The builders share no state and may run in either order.
 */
#include "game/content/aim_layout.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/combat/line_controller.hpp"
#include "game/content/layout_widgets.hpp"
#include "game/content/layouts.hpp"
#include "game/screens/throw_hint.hpp"

#include <string>
#include <vector>

namespace Valdrin::Content {

namespace {
const char* const SCREEN = "aim";
} // namespace

const Engine::ScreenSpec& AimSpec() {
    static const Engine::ScreenSpec spec{SCREEN,
                                         {
                                             {"Hint", {"position", "size", "color"}},
                                             {"Hint.Text", {"position", "size", "color", "text_size"}},
                                             {"Hint.Finger", {"position", "size", "color", "pull_x", "pull_y"}},
                                             {"Power.Weak", {"color"}},
                                             {"Power.Full", {"color"}},
                                         }};
    return spec;
}

void BuildThrowHint(Engine::World& w, Engine::SceneObject* hudRoot) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    Engine::SceneObject* holder = LayoutNode(w, "ThrowHint", hudRoot, L["Hint"]);
    auto* lesson = holder->AddComponent<UI::ThrowHint>();
    // The card fills the holder, which stays to watch the pointer while the card is away.
    Engine::WidgetLayout fill = L["Hint"];
    // The copy keeps the size of Hint but is centred on the holder. The holder already stands at
    // Hint's position, so leaving that position in the copy would shift the card twice.
    fill.Anchor = fill.Pivot = {0.5f, 0.5f};
    fill.Position = {};
    Engine::SceneObject* hint = &LayoutPanel(w, "Card", holder, fill)->Object();
    lesson->Card = hint;
    LayoutLabel(w, "Text", hint, L["Hint.Text"], "Pull back, then let go to throw");
    const Engine::WidgetLayout& finger = L["Hint.Finger"];
    Engine::Panel* tip = LayoutPanel(w, "Finger", hint, finger);
    // Half the shorter side is the largest useful radius: a 60 by 60 finger becomes a circle, and
    // an 80 by 60 one gets a radius of 30 and round ends.
    tip->CornerRadius = std::min(finger.Size.x, finger.Size.y) / 2;
    lesson->Finger = tip->Object().GetComponent<Engine::RectTransform>();
    lesson->PullFrom = finger.Position;
    // The pull is an offset from the start, not a second position: from (10, 20) with a pull of
    // (-100, -40) the finger ends at (-90, -20).
    lesson->PullTo = finger.Position + Engine::Vec2{finger.Value("pull_x"), finger.Value("pull_y")};
}

void ColourAimLine(Control::LineController& line) {
    const Engine::ScreenLayout& L = Layouts().Screen(SCREEN);
    line.WeakColor = L["Power.Weak"].Tint;
    line.FullColor = L["Power.Full"].Tint;
    // Comes after both colours are stored, so that the weakest pull is shown with the new ones.
    line.SetPower(0);
}

} // namespace Valdrin::Content
