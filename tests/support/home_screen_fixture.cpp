/*
 * Stands the home screen up at the test's screen size and lets tests look into it. SetUp opens the
 * base world, sets the size, then registers a scene builder and loads that scene, which fills in
 * the camera. Shoot draws through that camera, so it needs SetUp to have run, and it does its work
 * only when an environment variable names a folder.
 */
#include "tests/support/home_screen_fixture.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/canvas.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/render_target.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "game/content/arena.hpp"
#include "game/content/home_screen_layout.hpp"
#include "game/content/screen_sizing.hpp"
#include "game/feedback/ratio_checker.hpp"
#include "game/foundation/game_data.hpp"
#include "game/screens/screen_transition.hpp"

#include <cstdlib>
#include <filesystem>

namespace Valdrin::Testing {

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
}

bool Overlap(const Engine::UiRect& a, const Engine::UiRect& b) {
    const Engine::UiRect i = a.Intersect(b);
    // Both sides must exceed half a unit, so a shared strip 100 wide and 0.4 high does not count.
    return i.W > 0.5f && i.H > 0.5f;
}

void HomeScreenTest::SetUp() {
    WorldTest::SetUp();
    // The base SetUp puts the screen at 1280 x 720, so the test's own size has to come after it.
    Engine::Screen::Width = GetParam().Width;
    Engine::Screen::Height = GetParam().Height;
    _world->RegisterScene("MainMenu", [this](Engine::World& w) {
        w.CreateObject("GameData")->AddComponent<Manager::GameData>();
        Engine::SceneObject* eye = w.CreateObject("MainCamera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Engine::Camera>();
        camera->OrthographicSize = Content::Arena::FIELD_HEIGHT / 2;
        camera->SetViewportOverride(Engine::Screen::Width, Engine::Screen::Height);
        auto* scaler = eye->AddComponent<Engine::CanvasScaler>();
        Content::ApplyScreenSizing(*scaler);
        eye->AddComponent<Utilities::RatioChecker>()->scaler = scaler;
        AddToScene(w);
        Content::BuildHomeScreen(w);
    });
    _world->LoadScene("MainMenu");
    Frames(3);
}

void HomeScreenTest::TearDown() {
    WorldTest::TearDown();
    // This flag is static and outlives the world; left on, it would carry over into the next test
    // of the process.
    UI::ScreenTransition::BackKeyEnabled = false;
}

Engine::SceneObject* HomeScreenTest::Find(const std::string& name) {
    // Destroyed objects are passed over, and the first live one of that name wins.
    for (const auto& o : _world->Objects())
        if (!o->IsDestroyed() && o->Name() == name) return o.get();
    return nullptr;
}

bool HomeScreenTest::Shooting() {
    return std::getenv("VALDRIN_HOME_SHOTS") != nullptr;
}

void HomeScreenTest::Shoot(const std::string& file) {
    const char* dir = std::getenv("VALDRIN_HOME_SHOTS");
    if (!dir) return;
    const auto [w, h] = GetParam();
    auto target = Engine::RenderTarget::CreateOffscreen(w, h);
    // A fatal assertion leaves only this function, so the calling test goes on after it.
    ASSERT_NE(target, nullptr);
    Engine::Canvas& paint = target->GetCanvas();
    paint.Clear({0, 0, 0});
    Engine::DrawWorld(*_world, paint, *camera, _world->FindComponent<Engine::UiCanvas>()->ScaleFor(w, h));
    paint.Flush();
    target->SavePng(std::filesystem::path(dir) / file);
}

} // namespace Valdrin::Testing
