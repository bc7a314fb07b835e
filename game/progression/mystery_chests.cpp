/*
 * Keeps the queue of owed chests as one JSON list in the save. Nothing is cached: each operation
 * loads and repairs the whole list, and a change writes it back whole. A chest is pushed undrawn
 * or drawn, FrontDrawn gives the front one its rewards, and MarkGranted counts them off until the
 * chest leaves the list.
 */
#include "game/progression/mystery_chests.hpp"

#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/foundation/stored_value.hpp"
#include "game/progression/reward_config_data.hpp"
#include "game/progression/weapon_common_data.hpp"
#include "game/progression/weapon_data_handler.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Valdrin::Data {

void to_json(nlohmann::json& j, const MysteryChestRecord& r) {
    j = nlohmann::json{
        {"level", r.level}, {"numberItem", r.numberItem}, {"rewards", r.rewards}, {"granted", r.granted}};
}

void from_json(const nlohmann::json& j, MysteryChestRecord& r) {
    using Utilities::StoredValue::ReadField;
    namespace GameConst = Utilities::GameConst;
    ReadField(j, "mystery chest", "level", r.level, 0, GameConst::MAX_LEVEL);
    ReadField(j, "mystery chest", "numberItem", r.numberItem, 1, GameConst::MAX_REWARD_COUNT);
    ReadField(j, "mystery chest", "granted", r.granted, 0, GameConst::MAX_REWARD_COUNT);
    r.rewards.clear();
    const auto rewards = j.is_object() ? j.find("rewards") : j.end();
    if (rewards == j.end() || !rewards->is_array()) return;
    // Stopping at a bad id leaves the draw short: with numberItem 3 and ids 4, -1, 7 only the 4 is
    // kept, and Load sees 1 against 3.
    for (const auto& id : *rewards) {
        // A draw with an entry that is no id is drawn again (Load drops it for its size).
        if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 1000) return;
        r.rewards.push_back(id.get<int>());
    }
}

} // namespace Valdrin::Data

namespace Valdrin::Manager {

using Data::MysteryChestRecord;
namespace GameConst = Utilities::GameConst;
using Utilities::GameKey;
using Utilities::GameSaver;

int MysteryChests::NumberItemFor(int wonLevel) {
    // Level 25 gives 25 / 10 + 1 = 3 rewards, before the upper limit.
    return std::clamp(wonLevel / 10 + 1, 1, GameConst::MAX_REWARD_COUNT);
}

int MysteryChests::NumberItemForVideo(int wonLevel) {
    // The cast cuts the fraction off: level 14 gives 0.938, so 1 reward, and level 15 gives 1.005,
    // so 2.
    return std::clamp(static_cast<int>(wonLevel * 0.067) + 1, 1, GameConst::MAX_REWARD_COUNT);
}

bool MysteryChests::EarnsChest(int wonLevel) {
    // The + 1 turns a level counted from 0 into a number of wins; with a step of 5, levels 4, 9
    // and 14 would earn one. Without the first test, level -1 would pass, as 0 divides evenly.
    return wonLevel >= 0 && (wonLevel + 1) % GameConst::NUMBER_LEVEL_MYSTERY == 0;
}

std::vector<MysteryChestRecord> MysteryChests::Load() {
    const auto text = GameSaver::Store().GetRecord(GameKey::KEY_MYSTERY_CHESTS);
    if (!text) return {};
    const auto list = GameSaver::ParseRecord(GameKey::KEY_MYSTERY_CHESTS, *text);
    if (!list.is_array()) return {};
    // Each chest on its own: one damaged entry costs only itself.
    std::vector<MysteryChestRecord> chests;
    for (const auto& entry : list) {
        if (!entry.is_object()) {
            Logger::ExtendLog::LogWarning("stored mystery chest " + entry.dump() + " is not a chest, dropped");
            continue;
        }
        chests.push_back(entry.get<MysteryChestRecord>());
    }
    // Read within what a chest can be: a damaged count or draw is drawn again, never past the
    // rewards it holds.
    for (MysteryChestRecord& c : chests) {
        c.level = std::clamp(c.level, 0, GameConst::MAX_LEVEL);
        c.numberItem = std::clamp(c.numberItem, 1, GameConst::MAX_REWARD_COUNT);
        // A chest not yet drawn lands here too. The count goes with the draw because it is a
        // position in that list.
        if (c.rewards.size() != static_cast<size_t>(c.numberItem)) {
            c.rewards.clear();
            c.granted = 0;
        }
        // Must follow the size check, since the upper end is the size of the draw that survived
        // it; an undrawn chest ends at 0.
        c.granted = std::clamp(c.granted, 0, static_cast<int>(c.rewards.size()));
    }
    return chests;
}

void MysteryChests::Save(const std::vector<MysteryChestRecord>& chests) {
    GameSaver::SetObject(GameKey::KEY_MYSTERY_CHESTS, chests);
}

std::optional<MysteryChestRecord> MysteryChests::Front() {
    auto chests = Load();
    if (chests.empty()) return std::nullopt;
    return chests.front();
}

std::optional<MysteryChestRecord>
MysteryChests::FrontDrawn(const Data::Scriptable::RewardConfigData& config) {
    auto chest = Front();
    if (!chest) return std::nullopt;
    // all_of is true for an empty list, so the test below asks Drawn() separately. Gold is
    // accepted without a lookup because it is matched by its own id.
    const bool known = std::all_of(chest->rewards.begin(), chest->rewards.end(), [&config](int id) {
        return id == Data::Scriptable::RewardConfigData::GOLD_REWARD || config.At(id) != nullptr;
    });
    if (!chest->Drawn() || !known) {
        int defaultReturn = 0;
        // Never crafts a weapon has no use for: the plain spear's, or more than a weapon still needs.
        chest->rewards = config.Draw(chest->numberItem, defaultReturn, [](int id) {
            const Data::WeaponData* weapon = Manager::WeaponDataHandler::Instance().GetWeaponData(id);
            return weapon ? Data::CraftsToTop(id, weapon->currentLevel) - weapon->currentCraft : 0;
        });
        // A redraw keeps the count of rewards already given: with 2 given, the first two of the
        // new draw count as given. The min only matters when the new draw is shorter.
        chest->granted = std::min(chest->granted, static_cast<int>(chest->rewards.size()));
        // Stored before it is returned, so the next call finds this draw and skips the drawing.
        UpdateFront(*chest);
    }
    return chest;
}

int MysteryChests::Count() {
    return static_cast<int>(Load().size());
}

void MysteryChests::Push(const MysteryChestRecord& chest) {
    auto chests = Load();
    chests.push_back(chest);
    Save(chests);
}

void MysteryChests::PushFront(const MysteryChestRecord& chest) {
    auto chests = Load();
    chests.insert(chests.begin(), chest);
    Save(chests);
}

void MysteryChests::MarkGranted(int k) {
    auto chests = Load();
    if (chests.empty() || !chests.front().Drawn()) return;
    MysteryChestRecord& chest = chests.front();
    // The count never goes down: with 2 of 3 given, k = 0 leaves 2 and k = 2 makes it 3. The clamp
    // needs granted to be within the size, which Load sees to.
    chest.granted = std::clamp(k + 1, chest.granted, static_cast<int>(chest.rewards.size()));
    // A finished chest leaves in the same save as its last mark, so a PopFront after it would drop
    // the next chest.
    if (chest.Done()) chests.erase(chests.begin());
    Save(chests);
}

// Overwrites whatever is in front now, with no check that it is the same chest; a PushFront
// between reading the front and this call would make it replace the wrong one.
void MysteryChests::UpdateFront(const MysteryChestRecord& chest) {
    auto chests = Load();
    if (chests.empty()) return;
    chests.front() = chest;
    Save(chests);
}

void MysteryChests::PopFront() {
    auto chests = Load();
    if (chests.empty()) return;
    chests.erase(chests.begin());
    Save(chests);
}

} // namespace Valdrin::Manager
