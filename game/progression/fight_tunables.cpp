/*
 * Turns the JSON text of the fight's numbers into a filled FightTunables or a one-line complaint.
 * Sections builds a table that ties each key to its bounds and to a pointer at the field it fills,
 * and parsing walks that table: syntax first, then unknown section names, then each section's keys
 * and values, then the pairs that must be in order. The first complaint ends the parse and no
 * tunables are returned. Fight hands out the set in force: the pointer last given to
 * UseFightTunables, or the shipped file, loaded on the first call that needs it.
 */
#include "game/progression/fight_tunables.hpp"

#include "engine/core/strict_json.hpp"
#include "game/foundation/shipped_data.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>

namespace Valdrin::Data {

namespace {

// Borrowed, not owned: the object must stay alive for as long as Fight may hand it out.
const FightTunables* g_tunables = nullptr;

using Json = nlohmann::ordered_json;

// One value of the file: where it sits, its bounds, and the field it fills (a whole number when
// `Whole` is set).
struct Field {
    const char* Key;
    double Low;
    double High;
    // One of these two is set, picked by the constructor that matches the pointer's type; Read
    // tests Whole and otherwise writes through Real.
    float* Real = nullptr;
    int* Whole = nullptr;
    Field(const char* key, double low, double high, float* real)
        : Key(key), Low(low), High(high), Real(real) {}
    Field(const char* key, double low, double high, int* whole)
        : Key(key), Low(low), High(high), Whole(whole) {}
};

struct Section {
    const char* Name;
    std::vector<Field> Fields;
};

// The table points into `t`, so it is good only while that object stays where it is. A new field
// needs a row here: without one its key is refused as unknown and the field keeps its default of
// 0.
std::vector<Section> Sections(FightTunables& t) {
    auto& w = t.Weapons;
    auto& e = t.Enemies;
    auto& d = t.Director;
    auto& r = t.Rewards;
    return {
        {"weapons",
         {{"origin_force", 1, 5000, &w.OriginForce},
          {"force_per_unit", 0, 5000, &w.ForcePerUnit},
          {"aim_repeat", 0, 5, &w.AimRepeat},
          {"spear_lifetime", 0.1, 30, &w.SpearLifetime},
          {"self_destroy", 0, 10, &w.SelfDestroy},
          {"spin_turn", 0.01, 10, &w.SpinTurn},
          {"enemy_fire_times", 1, 100, &w.EnemyFireTimes},
          {"grow_scale", 1, 10, &w.GrowScale},
          {"grow_time", 0, 10, &w.GrowTime},
          {"shield_time", 0, 30, &w.ShieldTime},
          {"split_delay", 0, 5, &w.SplitDelay},
          {"split_fan", 0, 90, &w.SplitFan},
          {"poison_tick", 0.05, 10, &w.PoisonTick},
          {"poison_time", 0, 30, &w.PoisonTime},
          {"poison_share", 0, 1, &w.PoisonShare},
          {"stun_time", 0, 30, &w.StunTime},
          {"stun_spin", 0, 3600, &w.StunSpin},
          {"bounce_angle", 0, 90, &w.BounceAngle},
          {"player_bubble_time", 0, 30, &w.PlayerBubbleTime},
          {"player_min_angle", -180, 180, &w.PlayerMinAngle},
          {"player_max_angle", -180, 180, &w.PlayerMaxAngle}}},
        {"enemies",
         {{"ranged_hit_rate", 0, 100, &e.RangedHitRate},
          {"ranged_boss_hit_rate", 0, 100, &e.RangedBossHitRate},
          {"hit_rate_step", 0, 100, &e.HitRateStep},
          {"first_aim", 0, 30, &e.FirstAim},
          {"release", 0, 10, &e.Release},
          {"next_aim", 0, 30, &e.NextAim},
          {"thrower_min_pause", 0, 30, &e.ThrowerMinPause},
          {"thrower_max_pause", 0, 30, &e.ThrowerMaxPause},
          {"arrow_lifetime", 0.1, 30, &e.ArrowLifetime},
          {"bomber_hand_empty", 0, 10, &e.BomberHandEmpty},
          {"caster_hand_empty", 0, 10, &e.CasterHandEmpty},
          {"blast_force", 0, 5000, &e.BlastForce},
          {"wizard_first_cast", 0, 30, &e.WizardFirstCast},
          {"wizard_min_cast", 0.1, 60, &e.WizardMinCast},
          {"wizard_max_cast", 0.1, 60, &e.WizardMaxCast},
          {"wizard_boss_min_cast", 0.1, 60, &e.WizardBossMinCast},
          {"wizard_boss_max_cast", 0.1, 60, &e.WizardBossMaxCast},
          {"wizard_boss_warning", 0, 10, &e.WizardBossWarning},
          {"wizard_max_angle", 1, 89, &e.WizardMaxAngle},
          {"vanish_time", 0, 10, &e.VanishTime},
          {"swordman_walk", 0.1, 60, &e.SwordmanWalk},
          {"swordman_stop", 0, 30, &e.SwordmanStop},
          {"swordman_resume", 0, 10, &e.SwordmanResume},
          {"dropped_sword_time", 0, 60, &e.DroppedSwordTime}}},
        {"director",
         {{"load_wait", 0, 30, &d.LoadWait},
          {"start_wait", 0, 30, &d.StartWait},
          {"spawn_gap", 0, 60, &d.SpawnGap},
          {"spawn_gap_step", 0, 60, &d.SpawnGapStep},
          {"last_gap", 0, 60, &d.LastGap},
          {"boss_call", 0, 30, &d.BossCall},
          {"archers_first", 0, 100, &d.ArchersFirst},
          {"kind_band", 1, 10000, &d.KindBand}}},
        {"rewards",
         {{"kill_coins", 0, 1000, &r.KillCoins},
          {"boss_kill_coins", 0, 1000, &r.BossKillCoins},
          {"coin_value", 1, 1000, &r.CoinValue},
          {"coin_burst", 0, 1000, &r.CoinBurst},
          {"coin_gravity_scale", 0, 100, &r.CoinGravityScale},
          {"coin_flight", 0.01, 10, &r.CoinFlight},
          {"coin_rest", 0, 10, &r.CoinRest},
          {"healing_hp", 0, 1000, &r.HealingHp}}},
    };
}

// For a real field bounded by 0.1 and 30 this gives "a number from 0.1 to 30".
std::string Bounds(const Field& f) {
    char text[96];
    std::snprintf(text, sizeof text, "%s from %g to %g", f.Whole ? "an integer" : "a number", f.Low, f.High);
    return text;
}

// An empty string means success. Fields are written as they pass, so a failure halfway leaves the
// target partly filled and the caller must discard it.
std::string Read(const Json& doc, const Section& section) {
    const std::string where = std::string("\"") + section.Name + "\": ";
    // The contains test has to come first: operator[] on a const Json must not be given an absent
    // key.
    if (!doc.contains(section.Name) || !doc[section.Name].is_object()) return where + "must be an object";
    const Json& values = doc[section.Name];
    // Unknown keys are looked for before missing ones, so a misspelt key is reported itself and
    // not as the absence of the right name.
    for (const auto& [key, value] : values.items()) {
        bool known = false;
        for (const Field& f : section.Fields)
            known = known || key == f.Key;
        if (!known) return where + "\"" + key + "\" is no value of the fight";
    }
    for (const Field& f : section.Fields) {
        const std::string name = where + "\"" + f.Key + "\"";
        if (!values.contains(f.Key)) return name + " is missing";
        const Json& v = values[f.Key];
        // The kind follows how the number is written: 3.0 is refused for a whole field, while a
        // plain 3 is accepted for a real one.
        const bool kind = f.Whole ? v.is_number_integer() : v.is_number();
        // Both ends are allowed. The short circuit keeps get<double> away from a string or other
        // non-number, where it would throw, and comparing as double before the narrowing below
        // refuses a huge integer instead of letting it wrap.
        if (!kind || v.get<double>() < f.Low || v.get<double>() > f.High)
            return name + " must be " + Bounds(f);
        if (f.Whole)
            *f.Whole = v.get<int>();
        else
            *f.Real = v.get<float>();
    }
    return {};
}

// Pairs a designer could set the wrong way round.
std::string Order(const FightTunables& t) {
    // These checks compare filled values, so they must follow the reading of every section. Equal
    // ends pass: a pause from 2 to 2 is accepted.
    if (t.Enemies.ThrowerMinPause > t.Enemies.ThrowerMaxPause)
        return "\"enemies\": \"thrower_min_pause\" must not pass \"thrower_max_pause\"";
    if (t.Enemies.WizardMinCast > t.Enemies.WizardMaxCast)
        return "\"enemies\": \"wizard_min_cast\" must not pass \"wizard_max_cast\"";
    if (t.Enemies.WizardBossMinCast > t.Enemies.WizardBossMaxCast)
        return "\"enemies\": \"wizard_boss_min_cast\" must not pass \"wizard_boss_max_cast\"";
    if (t.Weapons.PlayerMinAngle > t.Weapons.PlayerMaxAngle)
        return "\"weapons\": \"player_min_angle\" must not pass \"player_max_angle\"";
    return {};
}

} // namespace

FightTunablesLoadResult ParseFightTunables(std::string_view jsonText, const std::string& sourceName) {
    // Json::parse throws on malformed text, so a complaint has to return before that call.
    if (std::string complaint = Engine::StrictJsonComplaint(jsonText); !complaint.empty())
        return {std::nullopt, sourceName + ": " + complaint};
    const Json doc = Json::parse(jsonText);
    if (!doc.is_object()) return {std::nullopt, sourceName + ": must be an object"};
    FightTunables tunables;
    // The rows point at the local above, so reading the sections fills it; it is copied into the
    // result only after the last check.
    const std::vector<Section> sections = Sections(tunables);
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const Section& s : sections)
            known = known || key == s.Name;
        if (!known) return {std::nullopt, sourceName + ": \"" + key + "\" is no part of the fight"};
    }
    // Sections are read in table order, so with several bad values the one reported is the first
    // in the table, not the first in the file.
    for (const Section& s : sections)
        if (std::string bad = Read(doc, s); !bad.empty()) return {std::nullopt, sourceName + ": " + bad};
    if (std::string bad = Order(tunables); !bad.empty()) return {std::nullopt, sourceName + ": " + bad};
    return {tunables, {}};
}

FightTunablesLoadResult LoadFightTunables(const std::filesystem::path& file) {
    std::string text;
    // A read error is passed on as it came, without the source name that parse complaints get.
    if (std::string error = Engine::ReadDataFile(file, text); !error.empty()) return {std::nullopt, error};
    return ParseFightTunables(text, file.string());
}

const FightTunables& Fight() {
    // Tested on every call, so a later UseFightTunables takes effect at once; a reference taken
    // earlier still points at the earlier object.
    if (g_tunables) return *g_tunables;
    // Initialised once, on the first call that gets this far, and reused from then on.
    static const std::optional<FightTunables> shipped =
        Utilities::ShippedOrStop(LoadFightTunables(std::filesystem::path(VALDRIN_DATA_DIR) / FIGHT_FILE),
                                 &FightTunablesLoadResult::Tunables);
    return *shipped;
}

// Keeps the address without copying; null sends Fight back to the shipped file.
void UseFightTunables(const FightTunables* tunables) {
    g_tunables = tunables;
}

} // namespace Valdrin::Data
