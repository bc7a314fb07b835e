#pragma once

#include "engine/core/component.hpp"
#include "game/foundation/enums.hpp"

namespace Valdrin::Misc {

// An invisible box whose inner face sits exactly on one edge of the visible field.
class Wall : public Engine::Component {
public:
    Utilities::WallDirection direction = Utilities::WallDirection::Bottom;

protected:
    void OnFirstFrame() override;
};

// The trigger below the arena that collects whatever falls out of it.
class DeadZone : public Engine::Component {
protected:
    void OnTriggerEnter(const Engine::Contact& contact) override;
};

} // namespace Valdrin::Misc
