/*
 * Draws small UI trees into an offscreen 1280x720 target and checks them by reading pixels back or
 * by asking a label what size it was drawn at. The fixture builds a fresh world, camera and scaled
 * canvas; a test hangs widgets under the canvas root, renders, then inspects. Expected positions
 * are worked out by hand from the 2/3 scale, so another target size or scaler default would
 * invalidate them. Screen, Pointer::Shared() and Label::MinTextPoints live outside the fixture and
 * are shared between tests.
 */
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/render_target.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_canvas.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;

namespace {

constexpr Color BACKDROP{70, 110, 90};

// Compares channel by channel with the tolerance included, so a difference of 8 passes and 9
// fails. Alpha is ignored.
bool Near(Color a, Color b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Over a green backdrop, to show the translucent panel blends.
Color Over(Color c) {
    // The colour is made opaque first, so its alpha counts once, as the blend fraction: 255 gives
    // the colour itself, 0 the bare backdrop.
    return Color::Lerp(BACKDROP, c.WithAlpha(255), c.a / 255.0f);
}

class UiRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = RenderTarget::CreateOffscreen(1280, 720);
        // A fatal failure in SetUp keeps the test body from running, so tests use target without
        // checking it.
        ASSERT_NE(target, nullptr) << SDL_GetError();
        SceneObject* eye = world.CreateObject("Eye");
        camera = eye->AddComponent<Camera>();
        camera->SetViewportOverride(1280, 720);
        root = world.CreateObject("Canvas");
        root->AddComponent<CanvasScaler>();
        ui = root->AddComponent<UiCanvas>();
    }

    // Place uses the anchor as the pivot too, so position is the offset of that same point of the
    // widget: {0.5, 0} with y 90 puts the top edge 90 units below the parent's top.
    template <class W> W* Add(const char* name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        SceneObject* o = world.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Place(anchor, position, size);
        return o->AddComponent<W>();
    }

    void Render() {
        Canvas& paint = target->GetCanvas();
        // Tests render several times into one target. Without the clear, the rim a held button
        // gives up would still show the previous picture.
        paint.Clear(BACKDROP);
        DrawWorld(world, paint, *camera, 1);
        paint.Flush();
    }

    // Members are destroyed in reverse order, so the world and its objects go before the target
    // they were drawn into.
    std::unique_ptr<RenderTarget> target;
    World world;
    Camera* camera = nullptr;
    SceneObject* root = nullptr;
    UiCanvas* ui = nullptr;
};

TEST_F(UiRenderTest, SamplePanelWithLabelsButtonsAndBars) {
    const Palette& pal = Palette::Default();
    auto* panel = Add<Panel>("Panel", root, {0.5f, 0.5f}, {}, {1100, 800});
    SceneObject* p = &panel->Object();

    auto* title = Add<Label>("Title", p, {0.5f, 0}, {0, 90}, {900, 90});
    title->Text = "Level: <color=\"yellow\">12</color>";
    title->SizePx = 64;
    title->Bold = true;

    auto* body = Add<Label>("Body", p, {0.5f, 0}, {0, 250}, {900, 200});
    body->Text =
        "Unlock Condition: Kill <color=\"yellow\">250</color> enemies.<br>Current you have "
        "<color=\"yellow\">17</color>. <color=#ff5a5a>Broken <color=nope> tags</color> show as text.";
    body->SizePx = 40;
    body->Wrap = true;

    // In pixels this spans 340 to 807 across; the radial gauge on the same row starts near 857, so
    // the two never overlap.
    auto* hp = Add<FilledImage>("Hp", p, {0.5f, 0}, {-100, 420}, {700, 44});
    hp->SetAmount(0.62f);
    auto* cooldown = Add<FilledImage>("Cooldown", p, {0.5f, 0}, {380, 420}, {110, 110});
    cooldown->Method = FillMethod::Radial;
    cooldown->InnerFraction = 0.45f;
    cooldown->Tint = pal.Gold;
    cooldown->SetAmount(0.3f);

    auto* play = Add<Button>("Play", p, {0.5f, 1}, {-230, -120}, {380, 140});
    Add<Label>("Text", &play->Object(), {0.5f, 0.5f}, {0, -3}, {380, 140})->Text = "PLAY";
    auto* locked = Add<Button>("Locked", p, {0.5f, 1}, {230, -120}, {380, 140});
    locked->Interactable = false;
    Add<Label>("Text", &locked->Object(), {0.5f, 0.5f}, {0, -3}, {380, 140})->Text =
        "<color=#dddddd>LOCKED</color>";

    Render();
    ASSERT_TRUE(target->SavePng("/tmp/valdrin_ui_sample.png"));

    // At 1280x720 the scale is 2/3: the panel is 733x533 around the centre, its top at y 93.
    EXPECT_TRUE(Near(target->ReadPixel(20, 20), BACKDROP));
    // The panel's left edge is at 273 and the text boxes start at 340, so this pixel shows bare
    // panel.
    EXPECT_TRUE(Near(target->ReadPixel(300, 200), Over(pal.UiPanel)));
    // Play is centred on x 487 with its bottom near 546. Sampling 100 px left of centre stays
    // inside its 127 px half width but away from the short text.
    EXPECT_TRUE(Near(target->ReadPixel(640 - 230 * 2 / 3 - 100, 546 - 30), pal.Accent));
    EXPECT_TRUE(Near(target->ReadPixel(640 + 230 * 2 / 3 + 100, 546 - 30), locked->Disabled));
    // Bar: 62% of 467 px filled from the left edge at x = 640 - 67 - 233 = 340.
    const int barY = 360 - 267 + 280 + 3;
    // The fill ends about 289 px along, so 260 falls inside it and 320 past it. The row is 3 px
    // below the bar's top.
    EXPECT_TRUE(Near(target->ReadPixel(340 + 260, barY), pal.Success));
    EXPECT_FALSE(Near(target->ReadPixel(340 + 320, barY), pal.Success));

    // The coloured run: yellow pixels on the title line, right of centre where the number sits.
    int yellow = 0;
    for (int y = 153; y < 214; ++y)
        for (int x = 640; x < 800; ++x) {
            Color c = target->ReadPixel(x, y);
            // Low blue is what tells yellow from white or grey text.
            if (c.r > 200 && c.g > 200 && c.b < 80) ++yellow;
        }
    EXPECT_GT(yellow, 40);
    // The <br> accounts for two lines, so a third must come from wrapping.
    EXPECT_GE(body->LineCount(), 3) << "wrapped within its width";
}

TEST_F(UiRenderTest, HeldButtonShrinksWithItsLabel) {
    auto* b = Add<Button>("B", root, {0, 0}, {300, 300}, {300, 150});
    // With no lip or edge, the first pixel in a button colour marks its true left side.
    b->Lip = 0;
    b->EdgeWidth = 0;
    // Scale 2/3: the button covers 200..400 x 200..300; held, 92% of that about its centre.
    auto edge = [&] {
        Render();
        int x = 0;
        // Either colour counts because a press may change the fill. If neither turns up, the scan
        // stops at 450, beyond the button's right side, and the checks below fail.
        while (x < 450 && !Near(target->ReadPixel(x, 250), b->Normal) &&
               !Near(target->ReadPixel(x, 250), b->Pressed))
            ++x;
        return x;
    };
    const int normal = edge();
    Screen::Width = 1280;
    Screen::Height = 720;
    Pointer::Shared().Reset();
    world.SetInputPoller(&Pointer::Shared());
    // The point is the button's centre in pixels. The queued press takes effect in the world.Frame
    // call that follows, so the resting edge has to be measured before it.
    Pointer::Shared().Queue({PointerEventType::Down, {300, 250}});
    world.Frame(1.0f / 60);
    ASSERT_TRUE(b->IsHeld());
    const int held = edge();
    Pointer::Shared().Reset();
    EXPECT_NEAR(normal, 200, 1);
    // Shrinking 200 px to 92% removes 16 px, 8 from each side.
    EXPECT_NEAR(held, 200 + 8, 1);
}

} // namespace

// Text too wide for its box, or wrapped past its height, is drawn smaller until it fits with a
// margin at both ends, never below FIT_LEAST of its size; text that fits keeps its size.
TEST_F(UiRenderTest, ALabelShrinksToFitItsBox) {
    struct Case {
        const char* Text;
        Vec2 Size;
        bool Wrap;
        bool Shrinks;
    };
    const Case cases[] = {
        {"Spear", {600, 90}, false, false},
        {"Bloodleech Spear", {240, 90}, false, true},
        {"Revive: watch a video", {560, 110}, false, true},
        {"Kill 250 enemies with a headshot, then come back for more", {600, 120}, true, true},
        {"An unbreakably long name that no box of this width can ever hold", {120, 60}, false, true},
    };
    const float scale = 2.0f / 3; // 1280 x 720 against the 1920 x 1080 reference
    for (const Case& c : cases) {
        auto* label = Add<Label>("L", root, {0.5f, 0.5f}, {}, c.Size);
        label->Text = c.Text;
        label->SizePx = 48;
        label->Wrap = c.Wrap;
        Render();
        // The size before any shrinking: 48 units at 2/3 is 32 px.
        const int asked = static_cast<int>(std::lround(48 * scale));
        EXPECT_EQ(label->DrawnPx() < asked, c.Shrinks) << c.Text;
        EXPECT_GE(label->DrawnPx(), static_cast<int>(std::lround(asked * Label::FIT_LEAST))) << c.Text;
        const float width = c.Size.x * scale, height = c.Size.y * scale;
        // The margin is a fraction of the drawn size, taken off both ends, so room grows a little
        // as the text shrinks.
        const float room = width - 2 * Label::FIT_MARGIN * static_cast<float>(label->DrawnPx());
        const Vec2 drawn = target->GetCanvas().MeasureText(c.Text, label->DrawnPx(), false);
        // At the lower limit a label stops shrinking even if it still overflows, so the fit is
        // checked only above that limit. Wrapped text is held to the box height, a single line to
        // its width.
        if (c.Shrinks && label->DrawnPx() > static_cast<int>(std::lround(asked * Label::FIT_LEAST))) {
            if (c.Wrap)
                EXPECT_LE(label->LineCount() * target->GetCanvas().LineHeight(label->DrawnPx(), false), height)
                    << c.Text;
            else
                EXPECT_LE(drawn.x, room) << c.Text;
        }
        // Every case uses the same spot, so the old label must be gone before the next one is
        // drawn.
        world.Destroy(&label->Object());
        world.Frame(0.016f);
    }
}

// However small the screen and however little room it has, a label keeps to the text floor in
// points: 2 pixels a point here, so never under 22 pixels for an 11-point floor.
TEST_F(UiRenderTest, TheTextFloorHoldsForTinyTextAndTextThatMustShrink) {
    Label::MinTextPoints = 11;
    Screen::PixelsPerPoint = 2;
    struct Case {
        const char* Text;
        int SizePx;
        Vec2 Size;
    };
    // 20 reference units at 2/3 would be 13 px; the long one would shrink to fit 120 units.
    const Case cases[] = {{"Lock", 20, {300, 60}}, {"Bloodleech Spear", 48, {120, 90}}};
    // The first case must be raised from 13 px to the floor; the second starts at 32 px in an 80
    // px wide box and must stop shrinking at 22.
    for (const Case& c : cases) {
        auto* label = Add<Label>("L", root, {0.5f, 0.5f}, {}, c.Size);
        label->Text = c.Text;
        label->SizePx = c.SizePx;
        Render();
        EXPECT_GE(label->DrawnPx(), 22) << c.Text;
        world.Destroy(&label->Object());
        world.Frame(0.016f);
    }
    // These settings outlast the test, so they are put back for the others. The loop uses EXPECT,
    // which carries on after a failure; an ASSERT there would return before reaching this.
    Label::MinTextPoints = 0;
    Screen::PixelsPerPoint = 1;
}
