/*
 * Copies three sizes from the layout sheet's "device" entry into the UI engine. The small-screen
 * pair goes onto whichever scaler is passed in, while the text floor goes into a static member
 * that all labels share. The spec names the widgets and values those two functions look up, so a
 * key changed in one place must change in both.
 */
#include "game/content/screen_sizing.hpp"

#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/label.hpp"
#include "game/content/layouts.hpp"

namespace Valdrin::Content {

namespace {
constexpr const char* SCREEN = "device";
}

const Engine::ScreenSpec& ScreenSizingSpec() {
    static const Engine::ScreenSpec spec{SCREEN,
                                         {
                                             // At most `height` points tall: drawn `scale` times larger.
                                             {"SmallScreen", {"height", "scale"}},
                                             // No text under `min_size` points.
                                             {"Text", {"min_size"}},
                                         }};
    return spec;
}

void ApplyScreenSizing(Engine::CanvasScaler& scaler) {
    const Engine::WidgetLayout& small = Layouts().Screen(SCREEN)["SmallScreen"];
    scaler.SmallScreenPoints = small.Value("height");
    scaler.SmallScreenScale = small.Value("scale");
}

void ApplyTextFloor() {
    Engine::Label::MinTextPoints = Layouts().Screen(SCREEN)["Text"].Value("min_size");
}

} // namespace Valdrin::Content
