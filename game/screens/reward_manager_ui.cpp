/*
 * Plays the click, hides its own object and activates the opening screen, whose OnEnabled takes
 * over from there.
 */
#include "game/screens/reward_manager_ui.hpp"

#include "engine/core/scene_object.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/screens/reward_opener_ui.hpp"

namespace Valdrin::UI {

void RewardManagerUI::OpenReward() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
    Object().SetActive(false);
    if (panelOpenReward) panelOpenReward->Object().SetActive(true);
}

} // namespace Valdrin::UI
