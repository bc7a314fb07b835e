#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/render_target.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/arena.hpp"
#include "game/content/home_screen_layout.hpp"
#include "game/feedback/ratio_checker.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/screens/open_by_name.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/screen_transition.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ScreenSize {
    int Width;
    int Height;
};

// The home screen's own popups, each open alone, on the three screen shapes the game must suit.
class PopupLayoutTest : public Valdrin::Testing::WorldTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Engine::Screen::Width = GetParam().Width;
        Engine::Screen::Height = GetParam().Height;
        _world->RegisterScene("MainMenu", [](Engine::World& w) {
            w.CreateObject("GameData")->AddComponent<Valdrin::Manager::GameData>();
            Engine::SceneObject* eye = w.CreateObject("MainCamera");
            eye->SetTag("MainCamera");
            camera = eye->AddComponent<Engine::Camera>();
            camera->OrthographicSize = Valdrin::Content::Arena::FIELD_HEIGHT / 2;
            camera->SetViewportOverride(Engine::Screen::Width, Engine::Screen::Height);
            auto* scaler = eye->AddComponent<Engine::CanvasScaler>();
            eye->AddComponent<Valdrin::Utilities::RatioChecker>()->scaler = scaler;
            Valdrin::Content::BuildHomeScreen(w);
        });
        _world->LoadScene("MainMenu");
        Frames(3);
    }
    void TearDown() override {
        WorldTest::TearDown();
        Valdrin::UI::ScreenTransition::BackKeyEnabled = false;
    }

    Engine::SceneObject* Find(const std::string& name) {
        for (const auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->Name() == name) return o.get();
        return nullptr;
    }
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
            const Engine::UiRect r = o->template GetComponent<Engine::RectTransform>()->ScreenRect();
            bool hidden = false;
            for (const Engine::Transform* t = o->GetTransform().Parent(); t; t = t->Parent())
                if (t->Object().GetComponent<Engine::ScrollView>())
                    hidden =
                        hidden ||
                        r.Intersect(t->Object().GetComponent<Engine::RectTransform>()->ScreenRect()).W <= 0;
            if (!hidden) out.emplace_back(o->Name(), r);
        }
        return out;
    }

    static inline Engine::Camera* camera = nullptr;
};

bool Overlap(const Engine::UiRect& a, const Engine::UiRect& b) {
    const Engine::UiRect i = a.Intersect(b);
    return i.W > 0.5f && i.H > 0.5f;
}

} // namespace

TEST_P(PopupLayoutTest, EachPopupFitsTheScreenWithThumbSizedButtonsApart) {
    const auto [w, h] = GetParam();
    const float scale = _world->FindComponent<Engine::UiCanvas>()->ScaleFor(w, h);
    // The shop once for each of its tabs.
    for (const std::string name : {"PopUpAchievement", "PopUpSettings", "PopUpShop:0", "PopUpShop:1",
                                   "PopUpShop:2", "PopUpDailyRewards"}) {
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
        ASSERT_GE(buttons.size(), 2u) << name;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& [button, r] = buttons[i];
            EXPECT_TRUE(r.X >= window.X - 0.5f && r.Y >= window.Y - 0.5f &&
                        r.Right() <= window.Right() + 0.5f && r.Bottom() <= window.Bottom() + 0.5f)
                << name << ": " << button << " leaves its window";
            EXPECT_GE(std::min(r.W, r.H) / scale, Engine::Button::MIN_TOUCH_SIZE) << name << ": " << button;
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, buttons[j].second))
                    << name << ": " << button << " and " << buttons[j].first;
        }

        // Screenshots for a look by eye: VALDRIN_HOME_SHOTS=<folder>.
        if (const char* dir = std::getenv("VALDRIN_HOME_SHOTS")) {
            auto target = Engine::RenderTarget::CreateOffscreen(w, h);
            ASSERT_NE(target, nullptr);
            Engine::Canvas& paint = target->GetCanvas();
            paint.Clear({0, 0, 0});
            Engine::DrawWorld(*_world, paint, *camera, scale);
            paint.Flush();
            target->SavePng(
                std::filesystem::path(dir) /
                (name.substr(0, name.find(':')) +
                 (name.find(':') == std::string::npos ? "" : "_tab" + name.substr(name.find(':') + 1)) + "_" +
                 std::to_string(w) + "x" + std::to_string(h) + ".png"));
        }
        Valdrin::UI::ScreenTransition::Instance().Back();
        Frames(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PopupLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{960, 720},
                                           ScreenSize{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });
