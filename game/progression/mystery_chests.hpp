#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace Valdrin::Data {

// A chest the player has earned and not finished opening. It is stored the moment it is earned
// (with the raised level), so a game closed before the chest is tapped still owes it; its draw is
// stored as soon as it is made, and every reward is marked before its craft is given, so a
// reopened chest gives what it still owes and never a craft twice.
struct MysteryChestRecord {
    int level = 0;            // the won level it came with, counted from 0
    int numberItem = 1;       // rewards it holds, 1 to MAX_REWARD_COUNT
    std::vector<int> rewards; // the drawn entry ids in order of showing; empty until drawn
    int granted = 0;          // rewards already given, from the first

    bool Drawn() const { return !rewards.empty(); }
    bool Done() const { return Drawn() && granted >= static_cast<int>(rewards.size()); }
};

void to_json(nlohmann::json& j, const MysteryChestRecord& r);
void from_json(const nlohmann::json& j, MysteryChestRecord& r);

} // namespace Valdrin::Data

namespace Valdrin::Data::Scriptable {
struct RewardConfigData;
}

namespace Valdrin::Manager {

// The chests owed to the player, oldest first, kept in the save under "mystery_chests". Every
// change is written at once.
class MysteryChests {
public:
    // The rewards of the chest earned by winning `wonLevel` (counted from 0): one for levels 0 to
    // 9, one more every ten levels, MAX_REWARD_COUNT at most.
    static int NumberItemFor(int wonLevel);
    // The rewards of a chest bought with a video after winning `wonLevel`: one more about every
    // fifteen levels, MAX_REWARD_COUNT at most.
    static int NumberItemForVideo(int wonLevel);
    // Whether winning `wonLevel` (counted from 0) fills the bar: every NUMBER_LEVEL_MYSTERY-th.
    static bool EarnsChest(int wonLevel);

    // The oldest chest owed; a stored record that cannot be read owes nothing.
    static std::optional<Data::MysteryChestRecord> Front();
    // The oldest chest with its draw from `config`, made and stored now when it had none (or one
    // that names entries the configuration does not have). Drawn once: closing the game does not
    // buy a new draw.
    static std::optional<Data::MysteryChestRecord>
    FrontDrawn(const Data::Scriptable::RewardConfigData& config);
    static int Count();
    static void Push(const Data::MysteryChestRecord& chest);
    // Ahead of the others: a chest to open now (one bought with a video).
    static void PushFront(const Data::MysteryChestRecord& chest);
    // Replaces the oldest chest (its draw made, a reward marked).
    static void UpdateFront(const Data::MysteryChestRecord& chest);
    static void PopFront();
    // Marks the oldest chest's reward `k` (from 0) and those before it as given; the chest is
    // dropped once all are.
    static void MarkGranted(int k);

private:
    static std::vector<Data::MysteryChestRecord> Load();
    static void Save(const std::vector<Data::MysteryChestRecord>& chests);
};

} // namespace Valdrin::Manager
