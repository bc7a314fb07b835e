/*
 * Checks how the view is fitted to the window's shape, first as plain arithmetic and then on a
 * live camera that must follow a resize and settle after a shake. The window size is shared static
 * state, so the live test sets it first and puts 1280x720 back at the end.
 */
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/feedback/ratio_checker.hpp"

#include <gtest/gtest.h>

using Valdrin::Utilities::CameraAdjustment;
using Valdrin::Utilities::RatioChecker;

// The field is 64 by 36. A wider window keeps the height and gains width: 36 * 2400 / 1080 = 80. A
// narrower one keeps the width and gains height: 64 * 1080 / 1440 = 48.
TEST(CameraAdjustment, FitsTheWholeFieldOnEveryShape) {
    struct Case {
        int w, h;
        float trueW, trueH;
    };
    const Case cases[] = {
        {1920, 1080, 64, 36}, {2400, 1080, 80, 36}, {1440, 1080, 64, 48}, {1280, 720, 64, 36}, {960, 720, 64, 48},
    };
    for (const Case& c : cases) {
        float tw = 0, th = 0;
        CameraAdjustment::Fit(c.w, c.h, tw, th);
        EXPECT_FLOAT_EQ(tw, c.trueW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(th, c.trueH) << c.w << "x" << c.h;
    }
}

TEST(CameraAdjustment, SetsTheCameraAndRefitsWhenTheWindowChanges) {
    Engine::Screen::Width = 1440;
    Engine::Screen::Height = 1080;
    Engine::World world;
    Engine::SceneObject* o = world.CreateObject("camera");
    auto* cam = o->AddComponent<Engine::Camera>();
    o->AddComponent<CameraAdjustment>();
    world.Frame(1.0f / 60);
    // The size is half the visible height: 48 / 2 here, and 36 / 2 after the window widens.
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 24);
    Engine::Screen::Width = 1920;
    world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 18);
    EXPECT_FLOAT_EQ(CameraAdjustment::TrueWidth(), 64);

    // Screen y runs downwards and world y upwards, so pixel (0, 0) is the top left corner.
    Engine::Vec2 corner = cam->ScreenToWorld({0, 0});
    EXPECT_NEAR(corner.x, -32, 1e-3);
    EXPECT_NEAR(corner.y, 18, 1e-3);
    Engine::Vec2 back = cam->WorldToScreen({10, -5});
    EXPECT_NEAR(cam->ScreenToWorld(back).x, 10, 1e-3);

    CameraAdjustment::Instance().Shake();
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    EXPECT_NE(o->GetTransform().LocalRotation(), 0);
    // Half a second is enough for the shake to end.
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 0) << "the camera comes back to rest";
    Engine::Screen::Width = 1280;
    Engine::Screen::Height = 720;
}

// The argument is height divided by width. A result of 1 is expected from 0.42 to 0.5; the
// narrower shapes and 0.41, just below that band, give 0.
TEST(RatioChecker, WidePhonesMatchHeight) {
    EXPECT_EQ(RatioChecker::MatchFor(0.5f), 1.0f);      // 2:1
    EXPECT_EQ(RatioChecker::MatchFor(0.42f), 1.0f);
    EXPECT_EQ(RatioChecker::MatchFor(0.5625f), 0.0f);   // 16:9
    EXPECT_EQ(RatioChecker::MatchFor(0.75f), 0.0f);     // 4:3
    EXPECT_EQ(RatioChecker::MatchFor(0.41f), 0.0f);
}
