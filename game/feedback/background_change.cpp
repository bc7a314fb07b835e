/*
 * Hands the view one random picture on the first frame; with no view or an empty list, nothing
 * changes.
 */
#include "game/feedback/background_change.hpp"

#include "game/foundation/game_helper.hpp"

namespace Valdrin::Misc {

void BackgroundChange::OnFirstFrame() {
    if (!render || listBackground.empty()) return;
    // The upper bound is exclusive, so the draw is a valid index.
    int pick = Utilities::GameHelper::GetRandomInteger(0, static_cast<int>(listBackground.size()), false);
    render->SetPicture(listBackground[static_cast<size_t>(pick)]);
}

} // namespace Valdrin::Misc
