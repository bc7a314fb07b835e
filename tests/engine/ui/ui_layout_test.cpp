#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_canvas.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

struct Screenful {
    int W, H;
    UiRect TopLeft, BottomRight, Stretched, NestedStrip;
};

// Reference 1920x1080, matching the height only between ratios 0.42 and 0.5625 (the game's
// canvas rule): 1280x720 and 960x720 follow the width (scale 2/3 and 1/2), 2400x1080 the height
// (scale 1).
const Screenful SCREENS[] = {
    {1280,
     720,
     {26.667f, 26.667f, 133.333f, 66.667f},
     {1120, 626.667f, 133.333f, 66.667f},
     {13.333f, 13.333f, 1253.333f, 693.333f},
     {386.667f, 173.333f, 506.667f, 40}},
    {960, 720, {20, 20, 100, 50}, {840, 650, 100, 50}, {10, 10, 940, 700}, {290, 220, 380, 30}},
    {2400, 1080, {40, 40, 200, 100}, {2160, 940, 200, 100}, {20, 20, 2360, 1040}, {820, 260, 760, 60}},
};

void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(got.X, want.X, 0.01f) << what;
    EXPECT_NEAR(got.Y, want.Y, 0.01f) << what;
    EXPECT_NEAR(got.W, want.W, 0.01f) << what;
    EXPECT_NEAR(got.H, want.H, 0.01f) << what;
}

TEST(UiLayout, AnchoredRectsFollowTheScaler) {
    World world;
    SceneObject* root = world.CreateObject("Canvas");
    auto* scaler = root->AddComponent<CanvasScaler>();
    auto* ui = root->AddComponent<UiCanvas>();

    auto add = [&](const char* name, SceneObject* parent) {
        return world.CreateObject(name, parent)->AddComponent<RectTransform>();
    };
    RectTransform* topLeft = add("TopLeft", root);
    topLeft->Place({0, 0}, {40, 40}, {200, 100});
    RectTransform* bottomRight = add("BottomRight", root);
    bottomRight->Place({1, 1}, {-40, -40}, {200, 100});
    RectTransform* stretched = add("Stretched", root);
    stretched->Stretch(20);
    RectTransform* panel = add("Panel", root);
    panel->SizeDelta = {800, 600};
    RectTransform* strip = add("Strip", &panel->Object());
    strip->AnchorMin = {0, 0};
    strip->AnchorMax = {1, 0};
    strip->Pivot = {0.5f, 0};
    strip->AnchoredPosition = {0, 20};
    strip->SizeDelta = {-40, 60};
    // An inactive branch keeps its last rectangle and is not laid out.
    RectTransform* hidden = add("Hidden", root);
    hidden->Object().SetActive(false);

    for (const Screenful& s : SCREENS) {
        const float r = static_cast<float>(s.H) / static_cast<float>(s.W);
        scaler->Match = (r >= 0.42f && r < 0.5625f) ? 1.0f : 0.0f;
        ui->Layout(s.W, s.H);
        const std::string at = std::to_string(s.W) + "x" + std::to_string(s.H);
        ExpectRect(topLeft->ScreenRect(), s.TopLeft, "top left at " + at);
        ExpectRect(bottomRight->ScreenRect(), s.BottomRight, "bottom right at " + at);
        ExpectRect(stretched->ScreenRect(), s.Stretched, "stretched at " + at);
        ExpectRect(strip->ScreenRect(), s.NestedStrip, "nested strip at " + at);
        EXPECT_EQ(hidden->ScreenRect(), UiRect{}) << at;
    }
}

TEST(UiLayout, PivotAndStretchCombine) {
    // Stretched across the width with the pivot on the right: the negative delta takes the width
    // from the left, and the position then moves the right edge in.
    RectTransform rt;
    rt.AnchorMin = {0, 0.5f};
    rt.AnchorMax = {1, 0.5f};
    rt.Pivot = {1, 0.5f};
    rt.AnchoredPosition = {-10, 0};
    rt.SizeDelta = {-100, 50};
    ExpectRect(rt.Compute({100, 0, 1000, 400}, 2), {100 + 1000 - 20 - 800, 150, 800, 100}, "right pivot");
}

} // namespace
