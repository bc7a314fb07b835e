#include "app/sim_player.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/house_ads.hpp"
#include "game/combat/player_role.hpp"
#include "game/foundation/enums.hpp"
#include "game/foundation/game_data.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/power_up_ui_item.hpp"
#include "game/screens/revive_ui.hpp"
#include "game/services/init_daily_rewards.hpp"

#include <algorithm>

namespace Valdrin::App {

namespace {

// The power-up bar's rows, by their id in the PowerUps table.
constexpr int HEALING = 0;
constexpr int PROTECTION = 1;
// A person heals when the next blow or two could kill, and raises the bubble a little earlier.
constexpr float HEAL_AT = 0.4f;
constexpr float BUBBLE_AT = 0.6f;

bool Shown(const Engine::Ref<Engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }

} // namespace

void FightCounts::Read(const Engine::Trace::Event& e) {
    const std::string_view ev = e.Ev;
    if (ev == "throw") {
        ++Throws;
    } else if (ev == "hit") {
        if (e.Text("by") == "player" && e.Text("target") != "Player") ++Hits;
    } else if (ev == "enemy_death") {
        if (e.Flag("by_player") && e.Flag("headshot")) ++HeadshotKills;
    } else if (ev == "revive") {
        ++Revives;
    } else if (ev == "powerup") {
        const std::string_view action = e.Text("action");
        if (action == "use" || action == "gold" || action == "video") ++PowerUps;
    } else if (ev == "ad") {
        if (e.Text("kind") == "rewarded" && e.Text("result") == "completed") ++Videos;
    }
}

void FightCounts::Write(nlohmann::ordered_json& line) const {
    line["throws"] = Throws;
    line["hits"] = Hits;
    line["headshot_kills"] = HeadshotKills;
    line["damage_taken"] = DamageTaken;
    line["claimed_gold"] = ClaimedGold;
    line["claims"] = Claims;
    line["powerups"] = PowerUps;
    line["revives"] = Revives;
    line["videos"] = Videos;
}

FightHabits::~FightHabits() {
    if (Role::PlayerRole* old = _watched.Get()) old->OnHpChange.Unsubscribe(&_owner);
}

void FightHabits::Watch() {
    Role::PlayerRole* player = Role::Player::Role();
    if (!player || player == _watched.Get()) return;
    if (Role::PlayerRole* old = _watched.Get()) old->OnHpChange.Unsubscribe(&_owner);
    _watched = player;
    _askedRevive = false;
    player->OnHpChange.Subscribe(&_owner, [this, player](int delta) {
        // Raised before the health moves: a blow takes at most what is left.
        if (delta < 0) _counts.DamageTaken += std::min(-delta, std::max(player->Hp, 0));
    });
}

FightHabits::AfterDeath FightHabits::Act(Engine::World& world, bool dead) {
    Watch();
    // A person closes an interstitial as soon as it lets them; until then no video can play.
    if (auto* house = dynamic_cast<Engine::HouseAds*>(&Engine::Ads::Current()); house && house->CanClose())
        house->Close();
    if (!dead) {
        _askedRevive = false;
        if (_habits.PowerUps) UsePowerUps(world);
        return AfterDeath::Waiting;
    }
    if (!_habits.Revives) return AfterDeath::Over;
    return TakeRevive(world);
}

void FightHabits::UsePowerUps(Engine::World& world) {
    Role::PlayerRole* player = _watched.Get();
    if (!player || !player->IsAlive() || player->MaxHp <= 0) return;
    const float health = static_cast<float>(player->Hp) / static_cast<float>(player->MaxHp);
    if (health > BUBBLE_AT) return;
    for (const auto& o : world.Objects()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        auto* item = o->GetComponent<UI::PowerUpUIItem>();
        // Only the uses owned: buying one more is a spending choice, not a reflex.
        if (!item || item->Amount() <= 0 || !item->ReadyToFire() || item->CoolingDown()) continue;
        const bool wanted = (item->_id == HEALING && health <= HEAL_AT) ||
                            (item->_id == PROTECTION && !player->IsShieldUp());
        if (wanted) item->TakeAction();
    }
}

FightHabits::AfterDeath FightHabits::TakeRevive(Engine::World& world) {
    auto* hud = world.FindComponent<UI::GameplayHud>();
    UI::ReviveUI* revive = hud ? hud->reviveUI.Get() : nullptr;
    if (!revive) return AfterDeath::Over;
    Role::PlayerRole* player = Role::Player::Role();
    if (player && player->IsAlive()) return AfterDeath::Revived;
    if (Shown(revive->panelRestart)) return AfterDeath::Over;
    if (Shown(revive->panelRevive) && !_askedRevive && revive->OpenNotice().empty()) {
        _askedRevive = true;
        if (Manager::GameData::Instance().Gold() >= Data::Offers().Videos.GoldPerVideo)
            revive->SpendGold();
        else
            revive->WatchAds();
    }
    // A notice (no gold, no video) is answered as a person would: back to the offer, which then
    // runs out.
    if (!revive->OpenNotice().empty()) revive->BackPopUp();
    return AfterDeath::Waiting;
}

void ClaimWaiting(const Habits& habits, FightCounts& counts) {
    if (!habits.Claims) return;
    auto& data = Manager::GameData::Instance();
    const int before = data.Gold();
    auto& achievements = Manager::AchievementHandler::Instance();
    for (int type = 0; type <= static_cast<int>(Utilities::AchievementType::PlayedTimes); ++type) {
        const auto t = static_cast<Utilities::AchievementType>(type);
        // Bounded: a chain whose claim were refused must not hold the run.
        for (int n = 0; n < 100 && achievements.CanClaimAchievement(t); ++n) {
            achievements.ClaimAchievement(t);
            ++counts.Claims;
        }
    }
    auto& daily = ThirdSDK::InitDailyRewards::Instance();
    if (daily.Calendar().AvailableRewards() > 0 && daily.Claim()) ++counts.Claims;
    counts.ClaimedGold += data.Gold() - before;
}

} // namespace Valdrin::App
