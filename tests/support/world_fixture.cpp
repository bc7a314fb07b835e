/*
 * Opens and closes the world a test runs in, resetting the process-wide screen, pointer, random
 * source and save store at the same time, and steps it at a fixed 60 frames a second.
 */
#include "tests/support/world_fixture.hpp"

#include "engine/core/random.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/pointer.hpp"
#include "game/foundation/game_saver.hpp"
#include "tests/support/config_fixture.hpp"

namespace Valdrin::Testing {

void WorldTest::OpenWorld() {
    EnsureShippedConfigLoaded();
    // Every draw from the shared source is the same whatever ran before in this process.
    Engine::Random::SeedRun(1);
    Engine::Screen::Width = 1280;
    Engine::Screen::Height = 720;
    Engine::Pointer::Shared().Reset();
    _store = Engine::SaveStore::OpenInMemory();
    // The saver gets a raw pointer while the fixture keeps ownership, so CloseWorld must detach it
    // before freeing the store.
    Utilities::GameSaver::Use(_store.get());
    _world = std::make_unique<Engine::World>();
    _physics = std::make_unique<Engine::PhysicsWorld>();
    _world->SetFixedStepper(_physics.get());
    _world->SetInputPoller(&Engine::Pointer::Shared());
}

void WorldTest::CloseWorld() {
    // The world holds a raw pointer to the physics stepper, so it is destroyed before the physics.
    _world.reset();
    _physics.reset();
    Utilities::GameSaver::Use(nullptr);
    _store.reset();
    Engine::Pointer::Shared().Reset();
    Engine::Screen::Width = 1280;
    Engine::Screen::Height = 720;
}

// Time passes only through these calls: Seconds(0.5f) rounds to 30 frames, and zero or a negative
// count does nothing.
void WorldTest::Frames(int n) {
    for (int i = 0; i < n; ++i)
        _world->Frame(1.0f / 60);
}

} // namespace Valdrin::Testing
