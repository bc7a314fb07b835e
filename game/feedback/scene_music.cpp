/*
 * Starts the menu or gameplay loop by one flag, and reads it again on destruction to fade out the
 * same loop.
 */
#include "game/feedback/scene_music.hpp"

#include "game/feedback/sound_manager.hpp"

namespace Valdrin::Misc {

void SceneMusic::OnFirstFrame() {
    auto& sound = Manager::SoundManager::Instance();
    if (Gameplay) {
        sound.PlayGameplayBGM(false);
    } else {
        sound.PlayBGM();
    }
}

void SceneMusic::OnDestroyed() {
    // At shutdown the manager may already be gone.
    if (!Manager::SoundManager::HasInstance()) return;
    auto& sound = Manager::SoundManager::Instance();
    if (Gameplay) {
        sound.FadeOffGameplayBGM();
    } else {
        sound.FadeOffMenuBGM();
    }
}

} // namespace Valdrin::Misc
