/*
 * Drives the achievements popup on a real home screen, from stored records through to taps on its
 * claim buttons. A test seeds the records, loads the scene, runs frames so that the interface
 * settles, and then compares texts, fill, dots, button colours and row order with the gold paid.
 * Taps go through the shared pointer queue at a button's place on screen, so layout and input
 * handling are tested along with the claim itself.
 */
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/filled_image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content/home_screen_layout.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/achievement_handler.hpp"
#include "game/progression/game_init.hpp"
#include "game/screens/achievement_checker.hpp"
#include "game/screens/achievement_item_ui.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/ui_manager.hpp"
#include "tests/support/config_fixture.hpp"
#include "tests/support/world_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Valdrin::Data::AchievementData;
using Valdrin::Manager::AchievementHandler;
using Valdrin::Manager::GameData;
using Valdrin::UI::AchievementItemUI;
using Valdrin::Utilities::AchievementType;
namespace GameConst = Valdrin::Utilities::GameConst;
using Valdrin::Utilities::GameSaver;

namespace {

class AchievementsPopupTest : public Valdrin::Testing::WorldTest {
protected:
    // Stored records first, as a later launch finds them; then the home screen.
    void Load(const std::vector<std::pair<int, AchievementData::SavableAchievementData>>& records) {
        for (const auto& [type, record] : records)
            GameSaver::SetObject("achievement_" + std::to_string(type), record);
        // The scene is built from a callback when it is loaded, so the objects made here find the
        // seeded records already in the store.
        _world->RegisterScene(GameConst::MAIN_MENU_SCENE, [](Engine::World& w) {
            w.CreateObject("GameInit")->AddComponent<Valdrin::Manager::GameInit>()->set =
                &Valdrin::Testing::ShippedConfig();
            w.CreateObject("GameData")->AddComponent<GameData>();
            w.CreateObject("SoundManager")->AddComponent<Valdrin::Manager::SoundManager>();
            Valdrin::Content::BuildHomeScreen(w);
        });
        _world->LoadScene(GameConst::MAIN_MENU_SCENE);
        Frames(10);
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The flag is static and would carry over into the next test, so it is put back once the
        // world is down.
        Valdrin::UI::ScreenTransition::BackKeyEnabled = false;
    }

    // Gives the first live object of that name, or null; destroyed objects can still be in the
    // list and are skipped.
    Engine::SceneObject* Find(const std::string& name) {
        for (const auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->Name() == name) return o.get();
        return nullptr;
    }
    AchievementItemUI& Row(int type) {
        // Dereferences what it finds, so the home screen must be loaded and the row must exist.
        return *Find("Achievement" + std::to_string(type))->GetComponent<AchievementItemUI>();
    }
    std::vector<int> Order() {
        std::vector<int> out;
        // The rows share one list, so row 0 serves to reach it; the result is the types in the
        // order of that list.
        for (const auto& row : Row(0).List->Rows)
            out.push_back(static_cast<int>(row->type));
        return out;
    }
    bool HomeDot() {
        return _world->FindComponent<Valdrin::UI::AchievementChecker>()->dotNotify->ActiveSelf();
    }
    void TapAt(Engine::SceneObject& o) {
        // The position is read at the time of the tap, so a row that has moved in the list is
        // still hit.
        const Engine::Vec2 at = o.GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Down, at});
        // Press and release are handed over in separate frames, so a tap takes two frames in all.
        Frames(1);
        Engine::Pointer::Shared().Queue({Engine::PointerEventType::Up, at});
        Frames(1);
    }
    void TapClaim(int type) { TapAt(Row(type).rewardButton->Object()); }
};

} // namespace

// Destroy Enemies: goal 25 paying 10; Headshots: goal 10 paying 15, then 40 paying 20.
TEST_F(AchievementsPopupTest, RowsShowBarFractionRewardAndDot) {
    Load({{0, {0, 7, false}}, {5, {0, 40, false}}});
    _world->FindComponent<Valdrin::UI::UIManager>()->OpenAchievement();
    Frames(30);

    AchievementItemUI& kills = Row(0);
    EXPECT_EQ(kills.nameText->Text, "Destroy Enemies");
    EXPECT_EQ(kills.progressValueText->Text, "7/25");
    // 7 of 25 is 0.28.
    EXPECT_FLOAT_EQ(kills.progressFill->Amount(), 0.28f);
    EXPECT_EQ(kills.rewardText->Text, "10");
    EXPECT_FALSE(kills.dotNotify->ActiveSelf());

    AchievementItemUI& heads = Row(5);
    EXPECT_EQ(heads.progressValueText->Text, "40/10");
    // The percentage itself is not capped, 40 / 10 = 4; only the fill of the bar stops at 1.
    EXPECT_FLOAT_EQ(heads.Percent(), 4.0f);
    EXPECT_FLOAT_EQ(heads.progressFill->Amount(), 1.0f) << "full, not beyond";
    EXPECT_TRUE(heads.dotNotify->ActiveSelf());

    // Not claimable: the button shakes and nothing is paid.
    const int gold = GameData::Instance().Gold();
    auto* button = kills.rewardButton->GetComponent<Engine::RectTransform>();
    // The resting place is noted before the tap, to show both that the button moves and that it
    // returns exactly.
    const float rest = button->AnchoredPosition.x;
    TapClaim(0);
    Frames(3);
    EXPECT_NE(button->AnchoredPosition.x, rest) << "shaking";
    Frames(30);
    EXPECT_FLOAT_EQ(button->AnchoredPosition.x, rest);
    EXPECT_EQ(GameData::Instance().Gold(), gold);

    // Two claims in a row (goals 10 and 40), each paid once; the third press only shakes.
    TapClaim(5);
    EXPECT_EQ(GameData::Instance().Gold(), gold + 15);
    // A claim does not use up the count: 40 stays and is measured against the next goal of 40, so
    // the row can be claimed again at once.
    EXPECT_EQ(heads.progressValueText->Text, "40/40");
    EXPECT_EQ(heads.rewardText->Text, "20");
    EXPECT_TRUE(heads.dotNotify->ActiveSelf());
    TapClaim(5);
    // 15 for the first goal and 20 for the second make 35.
    EXPECT_EQ(GameData::Instance().Gold(), gold + 35);
    EXPECT_FALSE(heads.dotNotify->ActiveSelf());
    TapClaim(5);
    EXPECT_EQ(GameData::Instance().Gold(), gold + 35);
    // Two claims are counted; the third press added none.
    EXPECT_EQ(
        AchievementHandler::Instance().GetAchievementData(AchievementType::Headshot)->AchievementTimes(), 2);
}

// Claimable rows go to the top, in the chains' order, and their button is lit while the others'
// is dimmed; a finished chain, however far its count has run, neither lights a dot nor sorts up.
// A claimed row goes back to its place. The home dot follows counting and claims.
TEST_F(AchievementsPopupTest, ClaimableRowsLeadTheListAndTheHomeDotFollows) {
    Load({{2, {0, 1, false}}, {4, {8, 50, true}}, {7, {0, 5, false}}});
    // Types 2 and 7 have met their goals and lead in chain order. Type 4 has a count of 50 but is
    // finished, so it keeps its place between 3 and 5.
    EXPECT_EQ(Order(), (std::vector<int>{2, 7, 0, 1, 3, 4, 5, 6, 8, 9}));
    // The dot is lit from the stored records alone, before the popup has been opened.
    EXPECT_TRUE(HomeDot());
    EXPECT_FALSE(Row(4).SelfCheck());

    _world->FindComponent<Valdrin::UI::UIManager>()->OpenAchievement();
    Frames(30);
    // The two colours are taken from rows whose state is known, so the test holds whatever the
    // actual shades are.
    const Engine::Color lit = Row(2).rewardButton->Normal, dim = Row(0).rewardButton->Normal;
    EXPECT_FALSE(lit == dim) << "a claim button that pays looks unlike one that cannot";
    EXPECT_TRUE(Row(7).rewardButton->Normal == lit);
    EXPECT_TRUE(Row(4).rewardButton->Normal == dim) << "finished";
    EXPECT_FALSE(Row(4).dotNotify->ActiveSelf()) << "finished: no dot";
    EXPECT_EQ(Row(4).rewardText->Text, AchievementItemUI::FINISHED_TEXT);
    // Type 7 is claimed first while type 2 is still open, which shows that the home dot stands for
    // all rows and goes out only with the last claim.
    TapClaim(7);
    EXPECT_TRUE(HomeDot()) << "weapons still to claim";
    TapClaim(2);
    EXPECT_FALSE(HomeDot());
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "claimed rows back in place";
    EXPECT_TRUE(Row(2).rewardButton->Normal == dim);

    // A count that meets a goal while the popup is closed lights the dot again.
    AchievementHandler::Instance().PlusAchievement(AchievementType::PlayedTimes, 5);
    // Five more plays meet the goal of type 9, and the dot follows the count without a new load of
    // the scene.
    EXPECT_TRUE(HomeDot());
    // Type 9 is last in chain order, so finding it in front shows that the list was sorted again.
    EXPECT_EQ(Order().front(), 9);
}
