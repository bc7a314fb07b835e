#pragma once

#include "game/foundation/singleton.hpp"

namespace Valdrin::Manager {

// The weapons' upgrade records. Until equipment progression is built every weapon stays at
// upgrade level 0.
class WeaponDataHandler : public Utilities::PersistentSingleton<WeaponDataHandler> {
public:
    int GetWeaponLevel(int /*id*/) const { return 0; }
};

} // namespace Valdrin::Manager
