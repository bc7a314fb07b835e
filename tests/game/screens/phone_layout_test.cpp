#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/screens/open_by_name.hpp"
#include "game/screens/ui_manager.hpp"
#include "game/screens/screen_transition.hpp"
#include "tests/support/home_screen_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Phones held sideways, in pixels at their pixel ratios: 667x375 points at 2, 932x430 at 3 (the
// page draws at most 2 pixels a point, so the second is 1864x860).
struct Phone {
    Valdrin::Testing::ScreenSize Pixels;
    float Ratio;
};
const Phone PHONES[] = {{{1334, 750}, 2}, {{1864, 860}, 2}, {{932, 430}, 1}};

// The fixture reads the screen size from its parameter, the pixel ratio from here.
class PhoneLayoutTest : public Valdrin::Testing::HomeScreenTest {
protected:
    void SetUp() override {
        for (const Phone& p : PHONES)
            if (p.Pixels.Width == GetParam().Width && p.Pixels.Height == GetParam().Height)
                Engine::Screen::PixelsPerPoint = p.Ratio;
        HomeScreenTest::SetUp();
    }
    void TearDown() override {
        HomeScreenTest::TearDown();
        Engine::Screen::PixelsPerPoint = 1;
    }

    // Every button shown under `root` (outside a scrolled-away part of a list) is a finger wide.
    void ExpectFingerSized(const Engine::SceneObject& root, const std::string& where) {
        const float ppp = Engine::Screen::PixelsPerPoint;
        int seen = 0;
        for (const auto& o : _world->Objects()) {
            if (o->IsDestroyed() || !o->ActiveInHierarchy() || !o->GetComponent<Engine::Button>()) continue;
            bool under = false, scrolledAway = false;
            const Engine::UiRect r = o->GetComponent<Engine::RectTransform>()->ScreenRect();
            for (const Engine::Transform* t = &o->GetTransform(); t; t = t->Parent()) {
                under = under || &t->Object() == &root;
                if (t != &o->GetTransform() && t->Object().GetComponent<Engine::ScrollView>())
                    scrolledAway = scrolledAway ||
                                   r.Intersect(t->Object().GetComponent<Engine::RectTransform>()->ScreenRect()).W <= 0;
            }
            if (!under || scrolledAway) continue;
            ++seen;
            EXPECT_GE(std::min(r.W, r.H) / ppp, 44.0f) << where << ": " << o->Name();
        }
        EXPECT_GT(seen, 0) << where;
    }
};

} // namespace

TEST_P(PhoneLayoutTest, ButtonsAreAFingerWideOnTheHomeScreenAndInEveryPopup) {
    Engine::SceneObject* canvas = &_world->FindComponent<Engine::UiCanvas>()->Object();
    ExpectFingerSized(*canvas, "home screen");
    // The enlarged panels of the home screen's left side still keep apart.
    const char* panels[] = {"Gold", "Level", "Logo"};
    auto rectOf = [&](const char* name) { return Find(name)->GetComponent<Engine::RectTransform>()->ScreenRect(); };
    for (size_t i = 0; i < std::size(panels); ++i) {
        for (size_t j = i + 1; j < std::size(panels); ++j) {
            EXPECT_FALSE(Valdrin::Testing::Overlap(rectOf(panels[i]), rectOf(panels[j])))
                << panels[i] << " and " << panels[j];
        }
    }
    auto* home = _world->FindComponent<Valdrin::UI::UIManager>();
    home->OnInventoryOpen();
    Frames(90);
    ExpectFingerSized(*canvas, "inventory open");
    home->OnInventoryClose();
    Frames(90);
    // Hidden, the sheet leaves the screen whole, notch or not.
    for (const float notch : {0.0f, 48 * Engine::Screen::PixelsPerPoint}) {
        Engine::Screen::SafeArea = {notch, 0, 0, 0};
        Frames(2);
        EXPECT_LE(Find("Inventory")->GetComponent<Engine::RectTransform>()->ScreenRect().Right(), 0.5f) << notch;
    }
    Engine::Screen::SafeArea = {};
    for (const std::string name : {"PopUpAchievement", "PopUpSettings", "PopUpShop", "PopUpDailyRewards"}) {
        ASSERT_TRUE(Valdrin::UI::OpenByName(*_world, name)) << name;
        Frames(30);
        Engine::SceneObject* popup = Find(name);
        ExpectFingerSized(*popup, name);
        const Engine::UiRect window =
            popup->GetTransform().FindDeep("Window")->Object().GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(window.Y >= -0.5f && window.Bottom() <= static_cast<float>(GetParam().Height) + 0.5f)
            << name << " leaves the screen";
        Valdrin::UI::ScreenTransition::Instance().Back();
        Frames(30);
    }
}

TEST_P(PhoneLayoutTest, OnlyASmallScreenIsEnlarged) {
    auto* scaler = _world->FindComponent<Engine::CanvasScaler>();
    const auto [w, h] = GetParam();
    const float phone = scaler->ScaleFactor(w, h);
    // The same pixels at one pixel a point are a desktop window or a tablet: the reference look.
    const float ppp = Engine::Screen::PixelsPerPoint;
    Engine::Screen::PixelsPerPoint = static_cast<float>(h) / 820; // 820 points tall, a tablet
    const float tablet = scaler->ScaleFactor(w, h);
    Engine::Screen::PixelsPerPoint = ppp;
    EXPECT_GT(phone, tablet * 1.2f);
    EXPECT_FLOAT_EQ(scaler->TouchFactor(820), 1.0f);
    EXPECT_FLOAT_EQ(scaler->TouchFactor(720), 1.0f) << "a 1280x720 desktop window";
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneLayoutTest,
                         ::testing::Values(PHONES[0].Pixels, PHONES[1].Pixels, PHONES[2].Pixels),
                         Valdrin::Testing::SizeName);
