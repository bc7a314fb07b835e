/*
 * Opens the home screen's popups one at a time at each tested screen size and measures where their
 * windows and buttons land. Each round opens a popup by name, runs frames, reads the screen
 * rectangles, passes a picture name to Shoot and goes back before the next one. Sizes are read in
 * screen pixels, and only the thumb-size check converts them to canvas units.
 */
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/screens/open_by_name.hpp"
#include "game/screens/screen_transition.hpp"
#include "tests/support/home_screen_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The home screen's own popups, each open alone, on the three screen shapes the game must suit.
class PopupLayoutTest : public Valdrin::Testing::HomeScreenTest {
protected:
    // Climbs the parent chain from the object itself, so an object counts as under itself, and
    // gives up when a transform has no parent.
    static bool IsUnder(const Engine::SceneObject& o, const Engine::SceneObject& ancestor) {
        for (const Engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
            if (&t->Object() == &ancestor) return true;
        return false;
    }
    // Rects of the active objects under `root` that have a component C, leaving out those a
    // scrolling list holds out of its view.
    template <class C>
    std::vector<std::pair<std::string, Engine::UiRect>> Shown(const Engine::SceneObject& root) {
        std::vector<std::pair<std::string, Engine::UiRect>> out;
        for (const auto& o : _world->Objects()) {
            if (o->IsDestroyed() || !o->ActiveInHierarchy() || !o->GetComponent<C>() || !IsUnder(*o, root))
                continue;
            // Read without a null check, so an object that carries C under the root must also have
            // a RectTransform.
            const Engine::UiRect r = o->template GetComponent<Engine::RectTransform>()->ScreenRect();
            bool hidden = false;
            // The climb starts at the parent, so a scroll view is not tested against its own
            // rectangle. With nested lists, falling outside one of them is enough to hide the
            // object. A partly visible object is kept with its full, unclipped rectangle.
            for (const Engine::Transform* t = o->GetTransform().Parent(); t; t = t->Parent())
                if (t->Object().GetComponent<Engine::ScrollView>())
                    hidden =
                        hidden ||
                        r.Intersect(t->Object().GetComponent<Engine::RectTransform>()->ScreenRect()).W <= 0;
            if (!hidden) out.emplace_back(o->Name(), r);
        }
        return out;
    }
};

using Valdrin::Testing::Overlap;

} // namespace

TEST_P(PopupLayoutTest, EachPopupFitsTheScreenWithThumbSizedButtonsApart) {
    const auto [w, h] = GetParam();
    // Pixels per canvas unit for this screen: at a scale of 2, a button 120 pixels on its short
    // side counts as 60 units in the size check below.
    const float scale = _world->FindComponent<Engine::UiCanvas>()->ScaleFor(w, h);
    // The shop once for each of its tabs.
    for (const std::string name : {"PopUpAchievement", "PopUpSettings", "PopUpShop:0", "PopUpShop:1",
                                   "PopUpShop:2", "PopUpDailyRewards"}) {
        // The part before the colon names the object, so "PopUpShop:1" finds "PopUpShop"; without
        // a colon the whole name is used. OpenByName still gets the tab number.
        Engine::SceneObject* popup = Find(name.substr(0, name.find(':')));
        ASSERT_NE(popup, nullptr) << name;
        ASSERT_TRUE(Valdrin::UI::OpenByName(*_world, name)) << name;
        Frames(30);
        const Engine::UiRect window = popup->GetTransform()
                                          .FindDeep("Window")
                                          ->Object()
                                          .GetComponent<Engine::RectTransform>()
                                          ->ScreenRect();
        EXPECT_TRUE(window.X >= 0 && window.Y >= 0 && window.Right() <= w + 0.5f &&
                    window.Bottom() <= h + 0.5f)
            << name << " leaves the screen";
        const auto buttons = Shown<Engine::Button>(*popup);
        // Without this floor, an empty list would let the loop below pass without checking a
        // button.
        ASSERT_GE(buttons.size(), 2u) << name;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& [button, r] = buttons[i];
            EXPECT_TRUE(r.X >= window.X - 0.5f && r.Y >= window.Y - 0.5f &&
                        r.Right() <= window.Right() + 0.5f && r.Bottom() <= window.Bottom() + 0.5f)
                << name << ": " << button << " leaves its window";
            EXPECT_GE(std::min(r.W, r.H) / scale, Engine::Button::MIN_TOUCH_SIZE) << name << ": " << button;
            // Starting after i compares each pair once and never a button with itself.
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, buttons[j].second))
                    << name << ": " << button << " and " << buttons[j].first;
        }

        // The tab goes into the picture name so the three shop rounds get different ones: tab 1 at
        // 1080 by 1920 gives "PopUpShop_tab1_1080x1920.png", while settings gives
        // "PopUpSettings_1080x1920.png".
        Shoot(name.substr(0, name.find(':')) +
              (name.find(':') == std::string::npos ? "" : "_tab" + name.substr(name.find(':') + 1)) + "_" +
              std::to_string(w) + "x" + std::to_string(h) + ".png");
        Valdrin::UI::ScreenTransition::Instance().Back();
        Frames(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupLayoutTest, ::testing::ValuesIn(Valdrin::Testing::HOME_SCREEN_SIZES),
                         Valdrin::Testing::SizeName);
