#pragma once

#include "engine/core/component.hpp"
#include "game/feedback/background_view.hpp"

#include <vector>

namespace Valdrin::Misc {

// Picks one of the designer's backgrounds at random for each level scene.
class BackgroundChange : public Engine::Component {
public:
    Engine::Ref<BackgroundView> render;
    std::vector<BackgroundPicture> listBackground;

protected:
    void OnFirstFrame() override;
};

} // namespace Valdrin::Misc
