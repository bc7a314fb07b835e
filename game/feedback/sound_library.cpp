/*
 * Ties each sound name to a recipe that synthesises its samples later, and sees that the clips get
 * made. The `Shared` set is built on first use; `MakeInBackground` puts its clips in order and
 * gives them to one `Maker`, which works through them on a thread or, if none starts, through
 * repeated `MakeSome` calls. Whoever holds a `ClipRef` shares the clip itself, so making it once
 * serves them all.
 */
#include "game/feedback/sound_library.hpp"

#include "game/feedback/music_recipes.hpp"
#include "game/feedback/sfx_recipes.hpp"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace Valdrin::Manager {

using Engine::AudioClip;
using Engine::ClipRef;
using Utilities::ActionAudioType;
using Utilities::GameplayAudioType;

namespace {

ClipRef Make(std::string name, std::vector<float> (*recipe)()) {
    return std::make_shared<const AudioClip>(std::move(name), AudioClip::Recipe(recipe));
}

ClipRef MakeInSteps(std::string name, AudioClip::Steps (*recipe)()) {
    return std::make_shared<const AudioClip>(std::move(name), AudioClip::StepRecipe(recipe));
}

// Names count from 0: "hit_body" with a count of 3 gives hit_body_0, hit_body_1 and hit_body_2.
// The lambda copies `recipe` and `v` because it runs after this loop has ended.
std::vector<ClipRef> Variants(const char* name, int count, std::vector<float> (*recipe)(int)) {
    std::vector<ClipRef> clips;
    for (int v = 0; v < count; ++v)
        clips.push_back(std::make_shared<const AudioClip>(std::string(name) + "_" + std::to_string(v),
                                                          AudioClip::Recipe([recipe, v] { return recipe(v); })));
    return clips;
}

// The thread making the shared clips, joined at exit (it stops between two clips). Where no
// thread can start (a page), the frames make them instead, a step at a time, and convert each
// for the device (the main thread's job, as it plays them).
class Maker {
public:
    // The thread starts in the body, once every member is set up, because its lambda reads
    // `_clips` and `_stop` through `this`.
    explicit Maker(std::vector<ClipRef> clips) : _clips(std::move(clips)) {
        try {
            _thread = std::thread([this] {
                for (const ClipRef& clip : _clips) {
                    if (_stop.load()) return;
                    clip->Make();
                }
            });
        } catch (const std::system_error&) {
            // Filled only when the thread failed to start, which is how MakeSome knows that the
            // work falls to the frames.
            _inFrames.emplace(_clips);
        }
    }
    ~Maker() {
        // The flag goes up before the join; the other way round, exit would wait for every
        // remaining clip. After a failed start `_thread` is not joinable and there is nothing to
        // wait for.
        _stop.store(true);
        if (_thread.joinable()) _thread.join();
    }
    // The running thread keeps this object's address, so a copy could not take over its work.
    Maker(const Maker&) = delete;
    Maker& operator=(const Maker&) = delete;

    // Where no thread started: the next steps, until `budget` has passed.
    bool MakeSome(std::chrono::microseconds budget) { return _inFrames && _inFrames->MakeSome(budget); }

private:
    std::vector<ClipRef> _clips;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    std::optional<Engine::ClipQueue> _inFrames;
};

// Null until MakeInBackground has run; a MakeSome before that returns false.
Maker* s_maker = nullptr;

} // namespace

const SoundLibrary& SoundLibrary::Shared() {
    static const std::unique_ptr<SoundLibrary> shared = Build();
    return *shared;
}

// A second call starts nothing new: the static `maker` is constructed once, and the later `order`
// is dropped.
void SoundLibrary::MakeInBackground() {
    const SoundLibrary& library = Shared();
    // Music first: the home screen starts its loop in its first frame.
    std::vector<ClipRef> order{library.MenuMusic, library.GameplayMusic};
    // All() contains the two music clips too, so they are skipped by pointer here. With the 25
    // variants and 10 single sounds, `order` ends with 37 clips, none of them twice.
    for (const ClipRef& clip : library.All())
        if (clip != library.MenuMusic && clip != library.GameplayMusic) order.push_back(clip);
    // Made after the library, so gone (joined) before it.
    static Maker maker(std::move(order));
    s_maker = &maker;
}

bool SoundLibrary::MakeSome(std::chrono::microseconds budget) { return s_maker && s_maker->MakeSome(budget); }

std::unique_ptr<SoundLibrary> SoundLibrary::Build() {
    auto l = std::make_unique<SoundLibrary>();
    l->EnemyDead = Variants("enemy_dead", 3, &SfxRecipes::EnemyDeath);
    l->PlayerDead = Variants("player_dead", 2, &SfxRecipes::PlayerDeath);
    l->PlayerInjury = Variants("player_injury", 3, &SfxRecipes::InjuryGrunt);
    l->ArrowCreated = Variants("arrow_created", 3, &SfxRecipes::ArrowTwang);
    l->FireballCreated = Variants("fireball_created", 3, &SfxRecipes::FireballWhoomp);
    l->SpearCreated = Variants("spear_created", 3, &SfxRecipes::SpearWhoosh);
    l->HitBody = Variants("hit_body", 3, &SfxRecipes::HitBody);
    l->HitHead = Variants("hit_head", 3, &SfxRecipes::HitHead);
    l->HitFireball = Variants("hit_fireball", 2, &SfxRecipes::FireballBlast);
    l->WeaponHit = Make("weapon_hit", &SfxRecipes::MetalClang);
    l->WeaponHitShield = Make("weapon_hit_shield", &SfxRecipes::ShieldClang);
    l->SwordSwoosh = Make("sword_swoosh", &SfxRecipes::SwordSwoosh);
    l->Healing = Make("healing", &SfxRecipes::HealingShimmer);
    l->ShieldUp = Make("shield_up", &SfxRecipes::ShieldBubble);
    l->CoinsOut = Make("coins_out", &SfxRecipes::CoinsJingle);
    l->Click = Make("click", &SfxRecipes::UiClick);
    l->LevelUp = Make("level_up", &SfxRecipes::LevelUpFanfare);
    l->ChestOpen = Make("chest_open", &SfxRecipes::ChestOpen);
    l->Reward = Make("reward", &SfxRecipes::RewardChime);
    // The music uses step recipes, so that without threads a long loop can be spread over several
    // MakeSome calls instead of holding up one frame.
    l->MenuMusic = MakeInSteps("menu_music", &MusicRecipes::MenuLoopSteps);
    l->GameplayMusic = MakeInSteps("gameplay_music", &MusicRecipes::GameplayLoopSteps);
    return l;
}

std::vector<ClipRef> SoundLibrary::ClipsFor(GameplayAudioType type) const {
    switch (type) {
    case GameplayAudioType::EnemyDead: return EnemyDead;
    case GameplayAudioType::PlayerDead: return PlayerDead;
    case GameplayAudioType::PlayerInjury: return PlayerInjury;
    case GameplayAudioType::ArrowCreated: return ArrowCreated;
    case GameplayAudioType::FireballCreated: return FireballCreated;
    case GameplayAudioType::SpearCreated: return SpearCreated;
    case GameplayAudioType::HitBody: return HitBody;
    case GameplayAudioType::HitHead: return HitHead;
    case GameplayAudioType::HitFireball: return HitFireball;
    case GameplayAudioType::WeaponHit: return {WeaponHit};
    case GameplayAudioType::WeaponHitShield: return {WeaponHitShield};
    case GameplayAudioType::SwordSwoosh: return {SwordSwoosh};
    case GameplayAudioType::Healing: return {Healing};
    case GameplayAudioType::ShieldUp: return {ShieldUp};
    case GameplayAudioType::CoinsOut: return {CoinsOut};
    }
    // Reached only by a value with no case above; the caller gets an empty list, so it must not
    // index the result unchecked.
    return {};
}

ClipRef SoundLibrary::ClipFor(ActionAudioType type) const {
    switch (type) {
    case ActionAudioType::Click: return Click;
    case ActionAudioType::LevelUp: return LevelUp;
    case ActionAudioType::ChestOpen: return ChestOpen;
    case ActionAudioType::Reward: return Reward;
    }
    return nullptr;
}

std::vector<ClipRef> SoundLibrary::All() const {
    std::vector<ClipRef> all;
    for (const auto* list : {&EnemyDead, &PlayerDead, &PlayerInjury, &ArrowCreated, &FireballCreated, &SpearCreated,
                             &HitBody, &HitHead, &HitFireball})
        all.insert(all.end(), list->begin(), list->end());
    // Single clips may be null in a library that Build did not fill; they are left out, so callers
    // can use every entry without a test.
    for (const ClipRef& c : {WeaponHit, WeaponHitShield, SwordSwoosh, Healing, ShieldUp, CoinsOut, Click, LevelUp,
                             ChestOpen, Reward, MenuMusic, GameplayMusic})
        if (c) all.push_back(c);
    return all;
}

} // namespace Valdrin::Manager
