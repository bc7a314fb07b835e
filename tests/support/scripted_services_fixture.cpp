/*
 * Points the global advert and network services at the fixture's own members for one test, and
 * loads shipped scenes built from the shared parsed config.
 */
#include "tests/support/scripted_services_fixture.hpp"

#include "game/content/scenes.hpp"
#include "tests/support/config_fixture.hpp"

namespace Valdrin::Testing {

void ScriptedServicesTest::SetUp() {
    Engine::Ads::Use(&ads);
    Engine::Network::Use(&network);
    OpenWorld();
}

void ScriptedServicesTest::TearDown() {
    // The world closes first, so calls made during its destruction still reach the scripted
    // services.
    CloseWorld();
    Engine::Ads::Use(nullptr);
    Engine::Network::Use(nullptr);
}

void ScriptedServicesTest::LoadShippedScene(const char* name) {
    Content::RegisterScenes(*_world, &ShippedConfig());
    _world->LoadScene(name);
}

} // namespace Valdrin::Testing
