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

// A phone held sideways with a notch on the left and a bar at the bottom, at 2 pixels per point:
// 400 points tall, so the scaler's small-screen enlargement (x1.5 here) applies.
class UiSafeAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::PixelsPerPoint = 2;
        Screen::SafeArea = {60, 0, 0, 40};
        root = world.CreateObject("Canvas");
        scaler = root->AddComponent<CanvasScaler>();
        scaler->Match = 1;
        scaler->SmallScreenPoints = 500;
        scaler->SmallScreenScale = 1.5f;
        ui = root->AddComponent<UiCanvas>();
    }
    void TearDown() override {
        Screen::PixelsPerPoint = 1;
        Screen::SafeArea = {};
    }
    RectTransform* Add(const char* name, SceneObject* parent) {
        return world.CreateObject(name, parent)->AddComponent<RectTransform>();
    }

    World world;
    SceneObject* root = nullptr;
    CanvasScaler* scaler = nullptr;
    UiCanvas* ui = nullptr;
};

TEST_F(UiSafeAreaTest, CornersKeepClearOfTheInsetsWhileABackdropFillsTheScreen) {
    RectTransform* corner = Add("Corner", root);
    corner->Place({0, 1}, {10, -10}, {100, 50});
    RectTransform* backdrop = Add("Backdrop", root);
    backdrop->Stretch();
    RectTransform* inside = Add("Inside", &backdrop->Object());
    inside->Place({0, 0}, {0, 0}, {100, 50});
    RectTransform* margin = Add("Margin", root);
    margin->Stretch(10);

    ui->Layout(1600, 800);
    // 800 px at 2 px a point: 400 points, small; 800 / 1080 x 1.5 pixels per reference unit.
    const float k = 800.0f / 1080 * 1.5f;
    ExpectRect(corner->ScreenRect(), {60 + 10 * k, 760 - 60 * k, 100 * k, 50 * k}, "corner");
    ExpectRect(backdrop->ScreenRect(), {0, 0, 1600, 800}, "backdrop");
    ExpectRect(inside->ScreenRect(), {60, 0, 100 * k, 50 * k}, "what the backdrop holds");
    ExpectRect(margin->ScreenRect(), {60 + 10 * k, 10 * k, 1540 - 20 * k, 760 - 20 * k}, "a stretch with a margin");
    EXPECT_FLOAT_EQ(ui->ScaleFor(1600, 800), k);

    // A tall screen of the same pixels (800 points) is no phone: no enlargement.
    Screen::PixelsPerPoint = 1;
    EXPECT_FLOAT_EQ(ui->ScaleFor(1600, 800), 800.0f / 1080);
}

TEST_F(UiSafeAreaTest, APanelTooTallForTheEnlargementShrinksWithItsContentNoFurther) {
    // 900 units: 1000 px enlarged, taller than the 760 px safe height; unenlarged 667 px would fit.
    RectTransform* panel = Add("Panel", root);
    panel->SizeDelta = {1200, 900};
    RectTransform* button = Add("Button", &panel->Object());
    button->Place({0.5f, 1}, {0, 0}, {400, 100});
    // 1500 units: even unenlarged (1111 px) too tall; it shrinks only back to that.
    RectTransform* huge = Add("Huge", root);
    huge->SizeDelta = {100, 1500};

    ui->Layout(1600, 800);
    const float k = 800.0f / 1080 * 1.5f;
    const float fit = 760 / (900 * k);
    EXPECT_NEAR(panel->ScreenRect().H, 760, 0.01f);
    EXPECT_NEAR(panel->ScreenRect().W, 1200 * k * fit, 0.01f);
    EXPECT_NEAR(button->ScreenRect().H, 100 * k * fit, 0.01f) << "its content shrinks along";
    EXPECT_NEAR(huge->ScreenRect().H, 1500 * k / 1.5f, 0.01f);
}

} // namespace
