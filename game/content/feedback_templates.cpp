/*
 * Makes the templates for on-screen messages and places the headshot combo label. AuthorInforms
 * reads sizes from the "inform" layout screen, bakes them into closures and stores the templates
 * on the manager, while PlaceHeadshotCombo creates its objects in the world at once.
 * InformScreenSpec declares the layout keys those reads rely on, so the spec and its readers must
 * change together.
 */
#include "game/content/feedback_templates.hpp"

#include "engine/core/world.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/world_text.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/layouts.hpp"
#include "game/feedback/headshot_combo.hpp"
#include "game/feedback/inform.hpp"
#include "game/feedback/inform_manager.hpp"

namespace Valdrin::Content {

using Utilities::InformType;

namespace {

const char* const SCREEN = "inform";

// Copies the layout numbers out before making the closure, so the template keeps no reference to
// the layout, and a later layout change shows only after AuthorInforms runs again. Of the entry's
// position and size, x and y respectively go unused.
Engine::Template Toast(const char* name, InformType type, Engine::Color edge, float holdTime) {
    const Engine::WidgetLayout& at = Layouts().Screen(SCREEN)["Toast"];
    const float top = at.Position.y, widest = at.Size.x;
    const int textSize = at.TextSize;
    return {name, [=](Engine::SceneObject& root) {
                auto* inform = root.AddComponent<Misc::Inform>();
                inform->type = type;
                inform->Edge = edge;
                inform->HoldTime = holdTime;
                inform->RestTop = top;
                inform->MaxWidth = widest;
                inform->TextSize = textSize;
                // Over every screen and popup: a toast often answers a tap inside one.
                inform->SortingOrder = Engine::UiCanvas::DEFAULT_SORTING_ORDER + 100;
            }};
}

} // namespace

const Engine::ScreenSpec& InformScreenSpec() {
    static const Engine::ScreenSpec spec{
        SCREEN,
        {
            // Centred; `position` y is its top once slid in, `size` x the widest it may grow.
            {"Toast", {"position", "size", "text_size"}},
            // A reward's confirmation: `size` x the widest its pill grows, y its height.
            {"Reward", {"size", "text_size", "color"}},
        }};
    return spec;
}

void AuthorInforms(Manager::InformManager& manager) {
    const auto& pal = Engine::Palette::Default();
    manager.information = Toast("Information", InformType::Information, pal.Accent, 1.4f);
    manager.warning = Toast("Warning", InformType::Warning, pal.Warning, 1.6f);
    // Alerts stay up longest: they tell the player something went wrong.
    manager.alert = Toast("Alert", InformType::Alert, pal.Alert, 2.0f);
    const Engine::WidgetLayout& reward = Layouts().Screen(SCREEN)["Reward"];
    // The captures copy single fields for the same reason: reward is a reference to the layout
    // entry, and this function runs later.
    manager.reward = {"RewardFlight", [size = reward.Size, text = reward.TextSize, edge = reward.Tint](Engine::SceneObject& root) {
                          auto* flight = root.AddComponent<Misc::RewardFlight>();
                          flight->MaxWidth = size.x;
                          flight->Height = size.y;
                          flight->TextSize = text;
                          flight->Edge = edge;
                      }};
}

Misc::HeadshotCombo* PlaceHeadshotCombo(Engine::World& world) {
    const auto& pal = Engine::Palette::Default();
    Engine::SceneObject* root = world.CreateObject("HeadshotCombo");
    Engine::SceneObject* label = world.CreateObject("ComboText", root);
    label->GetTransform().SetLocalPosition({0, 10});
    auto* text = label->AddComponent<Engine::WorldText>();
    text->Text = "HEADSHOT";
    text->Height = 2.2f;
    text->Fill = pal.Gold.Lighter(0.15f);
    // Higher than the aim dots at 50 and the player's health bar at 40, so neither covers the
    // word.
    text->SortingOrder = 85;
    auto* combo = root->AddComponent<Misc::HeadshotCombo>();
    // The counter sits on the root and reaches the label, a child object, through this pointer.
    combo->comboText = text;
    combo->punchScaleEach = 0.12f;
    combo->punchDuration = 0.9f;
    return combo;
}

} // namespace Valdrin::Content
