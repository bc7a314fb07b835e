/*
 * Turns JSON text into a checked list of pools, templates and counts, and later fills the pools to
 * those counts. The parser returns either a complete sheet or one error line. The sheet in use is
 * a file-wide pointer, with the shipped file as the fallback when it is null. Template names are
 * resolved against the factory only in PrewarmFightPools, so a misspelt one passes parsing and
 * shows up as a logged warning.
 */
#include "game/content/pool_prewarm.hpp"

#include "engine/core/strict_json.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/equipment_data.hpp"
#include "game/combat/factory.hpp"
#include "game/content/pickup_templates.hpp"
#include "game/content/weapon_templates.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/shipped_data.hpp"

#include <nlohmann/json.hpp>

namespace Valdrin::Content {

namespace GameConst = Utilities::GameConst;

namespace {

// Not owned: whoever sets it must keep the sheet alive while it is in use.
const PoolPrewarmSheet* g_sheet = nullptr;

// The result points into the list, so it is valid only until that vector changes.
const Engine::Template* Find(const std::vector<Engine::Template>& list, std::string_view name) {
    for (const Engine::Template& t : list)
        if (t.Name == name) return &t;
    return nullptr;
}

// The templates a fight takes from its pools, by name.
const Engine::Template* FightTemplate(const Manager::Factory& f, std::string_view name) {
    const auto& projectiles = f.enemyWeaponData;
    // The first match wins, so the order of these searches decides between templates that share a
    // name.
    for (const auto* list : {&projectiles.Arrows, &projectiles.Fireballs, &projectiles.Bombs})
        if (const Engine::Template* t = Find(*list, name)) return t;
    for (const Engine::Template* t :
         {&f.wonderTag, &f.deadTag, &f.goldTag, &f.DamageTag, &f.PlayerDamageTag, &f.headBloodEfx,
          &f.regularBloodEfx, &f.recoveryEfx, &f.hitSparkEfx, &f.flickerEfx, &f.fireballEfx, &f.stunEfx,
          &f.ClashEfx, &f.BlockedTag})
        if (t->Name == name) return t;
    for (const auto& p : CasterProjectiles()->Projectiles)
        if (p.Prefab.Name == name) return &p.Prefab;
    // Static because a pointer to it leaves the function.
    static const Engine::Template shard = SplitShardTemplate();
    if (shard.Name == name) return &shard;
    if (CoinTemplate().Name == name) return &CoinTemplate();
    return nullptr;
}

} // namespace

PoolPrewarmLoadResult ParsePoolPrewarm(std::string_view jsonText, const std::string& sourceName) {
    // Malformed text becomes an error line here; the parse call below would throw on it.
    if (std::string complaint = Engine::StrictJsonComplaint(jsonText); !complaint.empty())
        return {std::nullopt, sourceName + ": not valid JSON (" + complaint + ")"};
    // In file order, so the instances are made in the order the designer wrote them.
    const auto doc = nlohmann::ordered_json::parse(jsonText);
    if (!doc.is_object()) return {std::nullopt, sourceName + ": must be an object of pools"};
    PoolPrewarmSheet sheet;
    for (const auto& [pool, templates] : doc.items()) {
        const std::string where = sourceName + ": \"" + pool + "\"";
        // A wrong pool name refuses the whole file, while an unknown template name only costs its
        // own entry.
        if (pool != GameConst::WEAPON_POOL && pool != GameConst::EFFECT_POOL &&
            pool != GameConst::INFROM_POOL)
            return {std::nullopt, where + " is not a pool (WeaponPool, EffectPool or InformPool)"};
        if (!templates.is_object()) return {std::nullopt, where + " must be an object of template counts"};
        for (const auto& [name, count] : templates.items()) {
            // The type test must come first, since get would throw on a string. Reading as long
            // long stops large values from slipping through: 4294967300 cut to a 32-bit int would
            // be 4 and pass.
            if (!count.is_number_integer() || count.get<long long>() < 0 ||
                count.get<long long>() > MOST_PREWARMED)
                return {std::nullopt, where + ": \"" + name + "\" must be an integer from 0 to " +
                                          std::to_string(MOST_PREWARMED)};
            // The player's count never becomes an entry, so PrewarmFightPools does not act on it.
            if (pool == GameConst::WEAPON_POOL && name == PLAYER_WEAPON_ENTRY)
                sheet.PlayerWeapon = count.get<int>();
            else
                sheet.Entries.push_back({pool, name, count.get<int>()});
        }
    }
    return {std::move(sheet), {}};
}

PoolPrewarmLoadResult LoadPoolPrewarm(const std::filesystem::path& file) {
    std::string text;
    if (std::string error = Engine::ReadDataFile(file, text); !error.empty()) return {std::nullopt, error};
    return ParsePoolPrewarm(text, file.string());
}

const PoolPrewarmSheet& PoolPrewarm() {
    if (g_sheet) return *g_sheet;
    // Loaded on the first call made while no sheet is set, then kept for the rest of the run, so
    // later edits to the file are not seen.
    static const std::optional<PoolPrewarmSheet> shipped = Utilities::ShippedOrStop(
        LoadPoolPrewarm(std::filesystem::path(VALDRIN_DATA_DIR) / POOLS_FILE), &PoolPrewarmLoadResult::Sheet);
    return *shipped;
}

// Null goes back to the shipped file.
void UsePoolPrewarm(const PoolPrewarmSheet* sheet) {
    g_sheet = sheet;
}

int PrewarmFightPools(Engine::PoolManager& pools, const Manager::Factory& factory,
                      const PoolPrewarmSheet& sheet) {
    int made = 0;
    for (const PoolPrewarmSheet::Entry& e : sheet.Entries) {
        const Engine::Template* t = FightTemplate(factory, e.Template);
        if (!t || !t->Build) {
            Logger::ExtendLog::LogWarning(std::string(POOLS_FILE) + ": no pooled template is named \"" +
                                          e.Template + "\"; nothing prewarmed for it");
            continue;
        }
        Engine::Pool& pool = pools.Get(e.Pool);
        // Taken before Prewarm because only the shortfall is counted: with 10 waiting and 32
        // wanted, made grows by 22; with 40 waiting, by 0.
        const int before = pool.WaitingCount(t->Name);
        pool.Prewarm(*t, e.Count);
        made += std::max(0, e.Count - before);
    }
    return made;
}

} // namespace Valdrin::Content
