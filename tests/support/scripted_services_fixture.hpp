#pragma once

#include "engine/services/network.hpp"
#include "engine/services/scripted_ads.hpp"
#include "tests/support/world_fixture.hpp"

namespace Valdrin::Testing {

// A world whose adverts and network are scripted (they are in use before the world opens, and
// put back after it closes), with the shipped scenes: LoadShippedScene loads one by name.
class ScriptedServicesTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void LoadShippedScene(const char* name);

    Engine::ScriptedAds ads;
    Engine::ScriptedNetwork network;
};

} // namespace Valdrin::Testing
