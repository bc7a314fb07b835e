/*
 * Fills an item's detail popup each time it is enabled, taking the item from the static CurrentID
 * and the kind from this object's type. The id is checked against that kind's item count, then one
 * of three branches writes the texts and works out whether the item is locked. The shared ending
 * turns that one flag into a dimmed picture and a visible lock icon. Weapons read their saved
 * record, while helmets and shields combine a fixed sheet row with a saved unlock state.
 */
#include "game/screens/stuff_info.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/label.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_limits.hpp"
#include "game/foundation/game_texts.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_helper.hpp"
#include "game/foundation/text_format.hpp"
#include "game/progression/config_tables.hpp"
#include "game/progression/equipment_rules.hpp"
#include "game/progression/weapon_common_data.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/screen_transition.hpp"

namespace Valdrin::UI {

using Utilities::FormatText;
namespace GameConst = Utilities::GameConst;
using Utilities::StuffType;

const char* StuffInfo::PopupName(StuffType type) {
    switch (type) {
    case StuffType::Helmet:
        return GameConst::POP_UP_HELMET_INFO;
    case StuffType::Shield:
        return GameConst::POP_UP_SHIELD_INFO;
    // Weapon shares this branch with any value that is neither Helmet nor Shield, so the result is
    // never null.
    default:
        return GameConst::POP_UP_WEAPON_INFO;
    }
}

void StuffInfo::OnEnabled() {
    _max = type == StuffType::Shield   ? GameConst::NUMBER_SHIELD
           : type == StuffType::Helmet ? GameConst::NUMBER_HELMET
                                       : GameConst::NUMBER_PLAYER_WEAPON;
    // Valid ids run from 0 to _max - 1. A refused id leaves _id and the widgets as they were
    // before this showing.
    if (CurrentID < 0 || CurrentID >= _max) {
        Logger::ExtendLog::LogWarning("Open Information with wrong ID");
        return;
    }
    _id = CurrentID;
    // The size check lets an item without a picture keep the shapes already set instead of reading
    // past the end of theArts.
    if (artwork && static_cast<size_t>(_id) < theArts.size())
        artwork->Shapes = theArts[static_cast<size_t>(_id)];
    auto& records = Manager::WeaponDataHandler::Instance();
    const auto& progress = Manager::GameData::Instance();
    bool locked = true;
    if (type == StuffType::Weapon) {
        const auto* weapon = records.GetWeaponData(_id);
        if (!weapon) return;
        // Damage depends on the weapon's level as well as its id, so it is looked up for the
        // current level rather than taken from the record.
        const Data::WeaponCommonData common = Utilities::GameHelper::GetCommonData(_id, weapon->currentLevel);
        if (nameText) nameText->Text = weapon->name;
        if (indicatorOneText)
            indicatorOneText->Text = FormatText(GameConst::LEVEL_TEXT, {weapon->currentLevel});
        if (indicatorTwoInfo) indicatorTwoInfo->Text = FormatText(GameConst::DAMAGE_TEXT, {common.damage});
        if (moreDescription)
            moreDescription->Text = Manager::EquipmentRules::WeaponDescription(_id, weapon->currentLevel);
        locked = !weapon->isUnlock;
    } else if (type == StuffType::Helmet) {
        const auto& row = HelmetInfoSheet::Get(_id);
        if (nameText) nameText->Text = row.name;
        if (indicatorOneText) indicatorOneText->Text = FormatText(GameConst::BRAVE_TEXT, {row.hitCount});
        if (indicatorTwoInfo)
            indicatorTwoInfo->Text = FormatText(GameConst::BRAVE_DESC_TEXT,
                                                {std::to_string(row.hitCount), std::string_view("head")});
        // A helmet is earned by kills or by headshots, and a positive kill count in its row picks
        // kills. With numberEnemyKilledToOpen at 50, the text asks for 50 kills and shows the
        // player's kill total; with 0, it uses the headshot requirement and the headshot total.
        const bool byKills = row.numberEnemyKilledToOpen > 0;
        const std::string phrase =
            byKills ? FormatText(GameConst::CONDITION_ENEMY_KILL, {row.numberEnemyKilledToOpen})
                    : FormatText(GameConst::CONDITION_ENEMY_HEADSHOT, {row.numberEnemyHeadshotToOpen});
        // Must test the same byKills as the phrase above, or the progress shown would count
        // something other than the condition.
        const std::string have =
            std::to_string(byKills ? progress.NumberKilledEnemy() : progress.NumberHeadshot());
        if (moreDescription)
            moreDescription->Text = FormatText(GameConst::UNLOCK_CONDITION_TEXT,
                                               {std::string_view(phrase), std::string_view(have)});
        locked = !records.IsHelmetUnlockedAt(_id);
    } else {
        const auto& row = ShieldInfoSheet::Get(_id);
        if (nameText) nameText->Text = row.name;
        if (indicatorOneText) indicatorOneText->Text = FormatText(GameConst::BRAVE_TEXT, {row.hitCount});
        if (indicatorTwoInfo)
            indicatorTwoInfo->Text = FormatText(
                GameConst::BRAVE_DESC_TEXT, {std::to_string(row.hitCount), std::string_view("main body")});
        // This branch leaves moreDescription alone, so a shield popup keeps whatever text that
        // label already has.
        locked = !records.IsShieldUnlockedAt(_id);
    }
    if (artwork) artwork->Dimmed = locked;
    // The icon is switched only when its own flag differs from locked, which skips needless
    // activation changes.
    if (lockIcon && lockIcon->ActiveSelf() != locked) lockIcon->SetActive(locked);
}

void StuffInfo::Close() {
    Manager::SoundManager::Instance().PlayCommonSfx(Utilities::ActionAudioType::Click);
    ScreenTransition::Instance().Back();
}

} // namespace Valdrin::UI
