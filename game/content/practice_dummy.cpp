/*
 * Gives the practice target its reaction to hits and keeps one on the stand. A hit lowers its HP
 * and leads to either the hit or the death response; once the dummy is gone, the keeper's frame
 * check finds its reference empty and schedules another.
 */
#include "game/content/practice_dummy.hpp"

#include "engine/core/world.hpp"
#include "engine/render/animation.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_names.hpp"

namespace Valdrin::Content {

void PracticeDummy::TakeDamage(Weapon::BaseWeapon*, int baseDamage, float rate) {
    // Hits after death are dropped, so Die does not run again from here.
    if (IsInvulnerable || !IsAlive()) return;
    LoseHp(DamageOf(baseDamage, rate));
    auto& sound = Manager::SoundManager::Instance();
    if (Hp > 0) {
        if (Anim) Anim->SetTrigger(Utilities::GameConst::HIT_TRIGGER);
        sound.PlayGameplaySfx(HitSound(rate));
        return;
    }
    sound.PlayGameplaySfx(Utilities::GameplayAudioType::EnemyDead);
    Die();
}

void DummyKeeper::OnFrame() {
    if (_current || _pending || !Dummy.Build) return;
    if (_first) {
        _first = false;
        _current = GetWorld().Instantiate(Dummy, Spot, 0);
        return;
    }
    // Without this flag, every frame of the delay would schedule one more dummy.
    _pending = true;
    GetWorld().GetScheduler().After(Delay, [this] {
        _current = GetWorld().Instantiate(Dummy, Spot, 0);
        _pending = false;
    }, this);
}

} // namespace Valdrin::Content
