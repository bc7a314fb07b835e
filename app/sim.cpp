#include "app/sim.hpp"

#include "app/process_usage.hpp"
#include "app/sim_player.hpp"

#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/gameplay_ui_events.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/equipment_rules.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/mystery_reward_ui.hpp"
#include "game/screens/reward_opener_ui.hpp"
#include "game/screens/ui_manager.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <map>

namespace Valdrin::App {

namespace {

constexpr float FRAME = 1.0f / 60;
// A level that has not ended after this much play is reported as a timeout.
constexpr double LEVEL_TIME_LIMIT = 900;
// Frames the reward panel gets to offer its way on: the bar, a chest of four rewards and the
// pause before the buttons take about ten seconds.
constexpr int REWARD_FRAME_LIMIT = 60 * 30;

// What one level of a simulation saw, gathered from the game's own events.
struct LevelRecord {
    int Level = 0;
    std::map<std::string, int> Enemies;
    std::string Boss;
    int Kills = 0;
    int Headshots = 0;
    int Gold = 0;
    std::string Outcome;
    int Try = 1;
    bool Dead = false; // the player died and has not come back (yet)
};

// Runs frames until `scene` is the one shown; false when it never comes.
bool FramesUntil(Engine::World& world, const char* scene) {
    for (int f = 0; f < 600 && world.ActiveSceneName() != scene; ++f)
        world.Frame(FRAME);
    return world.ActiveSceneName() == scene;
}

// After a level: back to the home screen, spend there when asked, and press Play for the next
// level. The fight scene is built anew, so the player starts it whole and wearing what it bought.
bool GoHomeAndPlay(Engine::World& world, const Options& o, int& purchases, FightCounts& counts) {
    auto* hud = world.FindComponent<UI::GameplayHud>();
    if (!hud) return false;
    hud->GoHome();
    if (!FramesUntil(world, Utilities::GameConst::MAIN_MENU_SCENE)) return false;
    // What waits is claimed first, so its gold can be spent at once.
    ClaimWaiting(o.PlayerHabits, counts);
    if (o.Spend == "greedy") purchases += SpendGreedily();
    auto* home = world.FindComponent<UI::UIManager>();
    if (!home) return false;
    home->OnPlay();
    return FramesUntil(world, Utilities::GameConst::GAMEPLAY_SCENE);
}

// Waits on the reward panel for its ways on, opening the chest on the way when one is owed so
// its crafts reach the save. Bounded, so a panel that never offers a way on cannot hang a
// simulation.
void TakeReward(Engine::World& world, UI::MysteryRewardUI& reward) {
    for (int f = 0; f < REWARD_FRAME_LIMIT && !reward.ButtonsShown(); ++f) {
        if (reward.IsChestAvailable()) reward.StartOpening();
        const UI::RewardOpenerUI* opener = reward.RewardOpener.Get();
        if (opener && opener->ButtonsShown()) break;
        world.Frame(FRAME);
    }
}

} // namespace

int SpendGreedily() {
    using Manager::EquipmentRules;
    using Manager::PurchaseResult;
    using Manager::WeaponDataHandler;
    auto& records = WeaponDataHandler::Instance();
    auto& progress = Manager::GameData::Instance();
    int bought = 0;
    for (bool more = true; more;) {
        more = false;
        const int weapon = records.WeaponForRun() >= 0 ? records.WeaponForRun() : progress.CurrentWeaponId();
        while (EquipmentRules::UpgradeWeapon(weapon) == PurchaseResult::Done) {
            ++bought;
            more = true;
        }
        // The helmets and shields stand in the inventory from weakest to strongest: the next one is
        // the first after the one worn that can be had now.
        for (int id = progress.CurrentHelmetId() + 1; id < WeaponDataHandler::HELMETS; ++id) {
            if (!EquipmentRules::CanUnlockHelmet(id)) continue;
            if (EquipmentRules::UnlockHelmetByGold(id) != PurchaseResult::Done) break;
            EquipmentRules::ToggleHelmet(id);
            ++bought;
            more = true;
            break;
        }
        for (int id = progress.CurrentShieldId() + 1; id < WeaponDataHandler::SHIELDS; ++id) {
            if (!EquipmentRules::CanUnlockShield(id)) continue;
            if (EquipmentRules::UnlockShieldByGold(id) != PurchaseResult::Done) break;
            EquipmentRules::ToggleShield(id);
            ++bought;
            more = true;
            break;
        }
    }
    return bought;
}

namespace {

// One fight from its first frame to its end (won, lost, or out of time), the player acting as a
// person would; prints its line.
void PlayFight(Engine::World& world, const Options& o, LevelRecord& record, FightCounts& counts,
               int purchases) {
    FightHabits habits(o.PlayerHabits, counts);
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    const double simStart = world.GetClock().GameTime();
    const uint64_t allocStart = HeapAllocations.load();
    long long frames = 0;
    while (record.Outcome.empty() && world.GetClock().GameTime() - simStart < LEVEL_TIME_LIMIT) {
        world.Frame(FRAME);
        ++frames;
        if (!record.Dead && record.Outcome.empty()) habits.Act(world, false);
        if (!record.Dead) continue;
        // Without the habit a death ends the fight at once, as it always did.
        const auto after = habits.Act(world, true);
        if (after == FightHabits::AfterDeath::Over) record.Outcome = "lose";
        if (after == FightHabits::AfterDeath::Revived) record.Dead = false;
    }
    // The fight's own frames only: the reward panel and the way to the next level come after.
    const uint64_t allocs = HeapAllocations.load() - allocStart;
    if (record.Outcome.empty()) record.Outcome = "timeout";
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::ordered_json line;
    if (o.Seed) line["seed"] = *o.Seed;
    line["level"] = record.Level;
    line["try"] = record.Try;
    line["enemies"] = record.Enemies;
    line["boss"] = record.Boss;
    line["kills"] = record.Kills;
    line["headshots"] = record.Headshots;
    line["gold"] = record.Gold;
    line["outcome"] = record.Outcome;
    line["sim_seconds"] = world.GetClock().GameTime() - simStart;
    line["frames"] = frames;
    line["wall_ms"] = wallMs;
    // The processor time beside the wall time: on a busy machine the wall clock also counts
    // the time other programs had the core.
    line["cpu_ms"] = (ProcessCpuSeconds() - cpuStart) * 1000;
    // The memory held as the level ends, read here because a reader outside cannot read it
    // once the last level has ended the process.
    if (const double rss = ResidentBytes(); rss >= 0) line["rss_mb"] = rss / (1024 * 1024);
    line["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    // Weapons and gear out of the weapon pool as the level ends: it stays bounded when
    // whatever leaves the fight comes back.
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    Engine::Pool* weapons = pools ? pools->Find(Utilities::GameConst::WEAPON_POOL) : nullptr;
    line["weapons_out"] = weapons ? weapons->SpawnedCount() : 0;
    line["upgrades"] = purchases;
    counts.Write(line);
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

} // namespace

int RunSim(Engine::World& world, const Options& o) {
    LevelRecord record;
    FightCounts counts;
    // Declared after the record and counts its handlers fill: every subscription ends with it, on
    // any return.
    Engine::Lifetime owner;
    Manager::EnemyManager::OnEnemySpawned.Subscribe(&owner, [&](Utilities::CommonEnemyType kind) {
        ++record.Enemies[Utilities::ToString(kind)];
    });
    UI::GameplayUI::OnBossShowOff.Subscribe(&owner, [&] {
        auto& rows = EnemyConfigSheet::GetDictionary();
        auto row = rows.find(Manager::EnemyManager::Instance().IndexBoss() + 5);
        if (row != rows.end()) record.Boss = row->second.enemyName;
    });
    Manager::GameData::OnNumberKilledChange.Subscribe(&owner, [&](int n) { record.Kills += n; });
    Manager::GameData::OnNumberHeadshotChange.Subscribe(&owner, [&](int n) { record.Headshots += n; });
    Manager::GameData::OnGoldChange.Subscribe(&owner, [&](int delta) { record.Gold += delta; });
    UI::GameplayUI::OnBossDie.Subscribe(&owner, [&] { record.Outcome = "win"; });
    Role::PlayerRole::OnPlayerDie.Subscribe(&owner, [&] { record.Dead = true; });
    // The trace's own events, read as they happen: the figures a balance run needs come with
    // the sim's line, with or without a trace file.
    Engine::Trace::SetReader([&counts](const Engine::Trace::Event& e) { counts.Read(e); });

    const bool chain = !o.Spend.empty();
    int purchases = 0;
    int level = o.Level.value_or(0);
    for (int played = 0; played < o.Levels; ++played) {
        for (int attempt = 1;; ++attempt) {
            record = LevelRecord{};
            record.Level = level;
            record.Try = attempt;
            PlayFight(world, o, record, counts, purchases);
            counts = FightCounts{};
            const bool won = record.Outcome == "win";
            // With --retry a lost level is played again, home and Play between the tries, up to
            // the cap; then the player moves on as if it had given up on it.
            const bool again = !won && o.Retry > 0 && attempt < o.Retry;
            if (won || chain) level += again ? 0 : 1;
            // Press what a player would: the chest when one is owed (after the last level too,
            // so a save kept between sims has every craft), then "Next level"; "Restart" after a
            // loss. With --spend every level of the run is played once (or until won with
            // --retry), and the way on is home and Play.
            const bool more = again || played + 1 < o.Levels;
            if (more || won) {
                for (int f = 0; f < 90; ++f)
                    world.Frame(FRAME);
                auto* hud = world.FindComponent<UI::GameplayHud>();
                UI::MysteryRewardUI* reward = hud ? hud->MysteryReward.Get() : nullptr;
                if (won && reward) TakeReward(world, *reward);
                if (more && chain) {
                    Manager::GameData::Instance().SetLevel(level);
                    if (!GoHomeAndPlay(world, o, purchases, counts)) {
                        std::fprintf(stderr, "valdrin: the sim could not go home and play level %d\n", level);
                        Engine::Trace::SetReader({});
                        return 1;
                    }
                } else if (won && reward) {
                    if (more) reward->OnClickNextLevel();
                } else if (more && hud) {
                    hud->Restart();
                }
            }
            if (!again) break;
        }
    }
    Engine::Trace::SetReader({});
    return 0;
}

} // namespace Valdrin::App
