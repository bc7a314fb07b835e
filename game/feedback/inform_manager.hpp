#pragma once

#include "engine/core/world.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/singleton.hpp"

#include <string_view>

namespace Valdrin::Misc {
class Inform;
}

namespace Valdrin::Manager {

// Shows short toast messages of three kinds, taken from "InformPool".
class InformManager : public Utilities::PersistentSingleton<InformManager> {
public:
    Engine::Template information;
    Engine::Template warning;
    Engine::Template alert;

    // The toast shown, or null when its template is missing.
    Misc::Inform* CreateInform(Utilities::InformType type, std::string_view content);
};

} // namespace Valdrin::Manager
