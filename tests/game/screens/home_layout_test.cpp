/*
 * Measures the home screen at several screen shapes: whether its buttons stay on screen, apart and
 * large enough, and whether toasts stay visible and out of their way. VisibleButtons does the
 * groundwork by listing what a player could press just now, with list buttons cut to their scroll
 * view. The first test walks through the inventory sheet, its tabs and its popups and runs the
 * same check at each stop, then saves pictures if asked to. The second puts toasts over the
 * resting screen and compares them with that list and with each canvas. Both wait some frames
 * after a change, so that moving parts have settled before they are measured.
 */
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/render_target.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/arena.hpp"
#include "game/content/backgrounds.hpp"
#include "game/content/feedback_templates.hpp"
#include "game/feedback/background_view.hpp"
#include "game/feedback/inform.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/screens/inventory_ui.hpp"
#include "game/screens/open_by_name.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/ui_manager.hpp"
#include "tests/support/home_screen_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The home screen laid out on the three screen shapes it must suit: 16:9, 4:3 and a 20:9 phone.
class HomeLayoutTest : public Valdrin::Testing::HomeScreenTest {
protected:
    void AddToScene(Engine::World& w) override {
        Engine::PoolManager::Create(w);
        auto* view = w.CreateObject("Background")->AddComponent<Valdrin::Misc::BackgroundView>();
        // Far below zero, so that the picture lies behind the rest of the screen.
        view->SortingOrder = -100;
        view->GroundY = Valdrin::Content::Arena::GROUND_Y;
        view->SetPicture(Valdrin::Content::Backgrounds().front());
    }

    struct Shown {
        Engine::Button* Button;
        Engine::UiRect Rect; // the part a scroll view lets through
        bool Whole;          // not cut by a scroll view
    };
    // The buttons one can see and press: a list's buttons only where its viewport shows them,
    // and none under an open popup (its backdrop swallows the taps) or under the open sheet.
    std::vector<Shown> VisibleButtons(const char* under = nullptr) {
        // Without a name this gathers from the whole screen, leaving out the inventory button
        // while the sheet covers it. With a name it takes only what hangs below that popup, since
        // the buttons behind it can't be pressed.
        std::vector<Shown> out;
        for (const auto& o : _world->Objects()) {
            if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
            auto* b = o->GetComponent<Engine::Button>();
            if (!b) continue;
            if (under && !IsUnder(*o, under)) continue;
            if (!under && o->Name() == "InventoryButton" && SheetOpen()) continue;
            Engine::UiRect r = b->GetComponent<Engine::RectTransform>()->ScreenRect();
            bool whole = true;
            if (auto* scroll = o->GetComponentInParent<Engine::ScrollView>()) {
                const Engine::UiRect view = scroll->GetComponent<Engine::RectTransform>()->ScreenRect();
                const Engine::UiRect cut = r.Intersect(view);
                // A list button with half a pixel or less in view counts as scrolled away. One
                // that is 200 high with 80 showing is kept with a height of 80 and Whole set to
                // false, so it still takes part in the edge and overlap checks but not in the size
                // check.
                if (cut.W <= 0.5f || cut.H <= 0.5f) continue;
                whole = cut.W >= r.W - 0.5f && cut.H >= r.H - 0.5f;
                r = cut;
            }
            out.push_back({b, r, whole});
        }
        return out;
    }
    // The climb starts at the object itself, so an object counts as being under its own name.
    static bool IsUnder(const Engine::SceneObject& o, const char* ancestor) {
        for (const Engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
            if (t->Object().Name() == ancestor) return true;
        return false;
    }
    // The sheet covers the inventory button while it is in.
    bool SheetOpen() {
        // Being active isn't enough: while the left edge is still at a negative x, the sheet is
        // not fully in and counts as closed. With no inventory in the world the answer is false.
        auto* inventory = _world->FindComponent<Valdrin::UI::InventoryUI>();
        return inventory && inventory->Object().ActiveInHierarchy() &&
               inventory->GetComponent<Engine::RectTransform>()->ScreenRect().X >= 0;
    }
};

using Valdrin::Testing::Overlap;

} // namespace

TEST_P(HomeLayoutTest, ButtonsAreOnScreenApartAndThumbSized) {
    const auto [w, h] = GetParam();
    auto* canvas = _world->FindComponent<Engine::UiCanvas>();
    const float scale = canvas->ScaleFor(w, h);
    // The least number keeps an empty or half-built screen from passing unnoticed. Its ASSERT
    // leaves only this lambda, so the states that follow are still checked.
    auto check = [&](const std::string& state, const char* under = nullptr, size_t least = 5) {
        const auto buttons = VisibleButtons(under);
        ASSERT_GE(buttons.size(), least) << state;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Engine::UiRect r = buttons[i].Rect;
            const std::string& name = buttons[i].Button->Object().Name();
            EXPECT_TRUE(r.X >= -0.5f && r.Y >= -0.5f && r.Right() <= w + 0.5f && r.Bottom() <= h + 0.5f)
                << state << ": " << name << " leaves the screen";
            // A card cut by the edge of the list may look too small, yet scrolling brings the rest
            // of it in, so only whole buttons are held to the touch size.
            if (buttons[i].Whole) {
                EXPECT_GE(std::min(r.W, r.H) / scale, Engine::Button::MIN_TOUCH_SIZE)
                    << state << ": " << name;
            }
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, buttons[j].Rect))
                    << state << ": " << name << " and " << buttons[j].Button->Object().Name();
        }
    };
    check("at rest");

    auto* home = _world->FindComponent<Valdrin::UI::UIManager>();
    home->OnInventoryOpen();
    // Enough frames for the sheet to slide all the way in; measured sooner, its buttons could
    // still be off the left side.
    Frames(90);
    check("inventory open");
    auto* inventory = _world->FindComponent<Valdrin::UI::InventoryUI>();
    for (int tab : {1, 2}) {
        inventory->SelectTab(tab);
        Frames(2);
        check("tab " + std::to_string(tab));
        // The end of the list shows whole cards too.
        inventory->tabs[static_cast<size_t>(tab)].scroll->SetNormalizedPosition(1);
        Frames(2);
        check("tab " + std::to_string(tab) + " scrolled to its end");
    }
    inventory->SelectTab(0);
    // Every popup of the inventory, alone over the screen.
    for (const char* name :
         {"PopUpUpgrade", "PopUpWeaponInfo", "PopUpHelmetInfo", "PopUpShieldInfo", "PopUpNotEnoughGold"}) {
        // Fails at once if no popup of that name can be opened, before anything is measured.
        ASSERT_TRUE(Valdrin::UI::OpenByName(*_world, name)) << name;
        Frames(30);
        // The name serves as the label and as the filter, and one button is enough because a popup
        // may offer nothing but a way out.
        check(name, name, 1);
        // Closes the popup again, so that the next one really is alone over the screen.
        Valdrin::UI::ScreenTransition::Instance().Back();
        Frames(30);
    }

    // Comes after the checks because it moves the screen on through further states; nothing below
    // is measured.
    if (Shooting()) {
        auto shot = [&](const std::string& tag) {
            Shoot("home_" + std::to_string(w) + "x" + std::to_string(h) + "_" + tag + ".png");
        };
        shot("inventory");
        for (int tab : {1, 2}) {
            inventory->SelectTab(tab);
            Frames(2);
            shot("inventory_tab" + std::to_string(tab));
        }
        inventory->SelectTab(0);
        for (const char* name : {"PopUpUpgrade", "PopUpHelmetInfo"}) {
            Valdrin::UI::OpenByName(*_world, name);
            Frames(30);
            shot(name);
            Valdrin::UI::ScreenTransition::Instance().Back();
            Frames(30);
        }
        // The sheet has to slide out again before the resting screen and the shop can be pictured
        // without it.
        home->OnInventoryClose();
        Frames(90);
        shot("rest");
        home->OpenShop();
        Frames(30);
        shot("shop");
    }
}

TEST_P(HomeLayoutTest, AToastIsDrawnOverEveryCanvasAndClearOfTheButtons) {
    const auto [w, h] = GetParam();
    using Valdrin::Manager::InformManager;
    // The first test does without toasts, so their manager is added here, and one frame lets it
    // start before it is asked for one.
    Valdrin::Content::AuthorInforms(*_world->CreateObject("InformManager")->AddComponent<InformManager>());
    Frames(1);
    auto target = Engine::RenderTarget::CreateOffscreen(w, h);
    ASSERT_NE(target, nullptr);
    const float scale = _world->FindComponent<Engine::UiCanvas>()->ScaleFor(w, h);
    // Gathered once, before a toast exists, and used for both texts.
    const auto buttons = VisibleButtons();
    // A short and a long text, because the toast's rectangle depends on what it has to hold and
    // the long one is the harder fit on the narrow screen.
    for (const char* text : {"Internet is not available!",
                             "Your daily reward is waiting: come back and claim it before the day is out!"}) {
        Valdrin::Misc::Inform* toast =
            InformManager::Instance().CreateInform(Valdrin::Utilities::InformType::Information, text);
        ASSERT_NE(toast, nullptr);
        Frames(30);
        // Painted before the rectangle is read, since a width above 0 is taken below as the sign
        // that the toast was drawn.
        Engine::DrawWorld(*_world, target->GetCanvas(), *camera, scale);
        const Engine::UiRect r = toast->RestRect();
        ASSERT_GT(r.W, 0) << "drawn";
        EXPECT_TRUE(r.X >= 0 && r.Y >= 0 && r.Right() <= w && r.Bottom() <= h)
            << text << " leaves the screen";
        for (const Shown& b : buttons)
            EXPECT_FALSE(Overlap(r, b.Rect)) << text << " covers " << b.Button->Object().Name();
        for (const auto& o : _world->Objects()) {
            if (auto* c = o->GetComponent<Engine::UiCanvas>(); c && !o->IsDestroyed()) {
                // Strictly greater, because with equal orders the toast would not be sure to end
                // up on top.
                EXPECT_GT(toast->SortingOrder, c->SortingOrder) << text << " under " << o->Name();
            }
        }
        // Puts this toast away before the next text is shown, so the two are not on screen
        // together.
        toast->AutoPool();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLayoutTest, ::testing::ValuesIn(Valdrin::Testing::HOME_SCREEN_SIZES),
                         Valdrin::Testing::SizeName);
