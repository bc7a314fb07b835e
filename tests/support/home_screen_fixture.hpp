#pragma once

#include "engine/ui/ui_rect.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
class Camera;
class SceneObject;
} // namespace Engine

namespace Valdrin::Testing {

struct ScreenSize {
    int Width;
    int Height;
};
// The three screen shapes the home screen must suit: 16:9, 4:3 and a 20:9 phone.
inline const std::vector<ScreenSize> HOME_SCREEN_SIZES{{1280, 720}, {960, 720}, {2400, 1080}};
// "1280x720": the name of a case of a suite instantiated over screen sizes.
std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info);
// More than a sliver in common.
bool Overlap(const Engine::UiRect& a, const Engine::UiRect& b);

// The home screen alone in "MainMenu", with its camera fitted to a screen of the test's size.
class HomeScreenTest : public WorldTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Objects the scene makes after the camera and before the home screen.
    virtual void AddToScene(Engine::World& /*world*/) {}

    Engine::SceneObject* Find(const std::string& name);
    // VALDRIN_HOME_SHOTS=<folder> asks for pictures for a look by eye.
    static bool Shooting();
    // The screen as it stands, drawn to <folder>/<file>; nothing when no pictures are asked for.
    void Shoot(const std::string& file);

    Engine::Camera* camera = nullptr;
};

} // namespace Valdrin::Testing
