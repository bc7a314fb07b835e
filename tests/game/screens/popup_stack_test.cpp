/*
 * Checks how popups are opened, listed and closed, and how a tap outside or on a close area ends
 * one. ScreenTransition shows and hides popups, while PopupStack keeps one list per level plus a
 * record of names; the tests drive either one and then read both. A closed popup stops being
 * visible at once but stays active until its hide animation ends, so a test steps frames before it
 * expects an inactive object. The last fixture covers TerminatePopup, which deactivates an owner
 * object, fires an extra event, or does both, depending on two flags.
 */
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/tap_area.hpp"
#include "game/screens/popup.hpp"
#include "game/screens/popup_stack.hpp"
#include "game/screens/screen_transition.hpp"
#include "game/screens/terminate_popup.hpp"
#include "tests/support/trace_reader.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using Valdrin::UI::Popup;
using Valdrin::UI::PopupStack;
using Valdrin::UI::ScreenTransition;

namespace {

// Frames advance the world by this step, so Settle can turn the hiding time into a number of
// frames.
constexpr float DT = 1.0f / 60;

class PopupFacilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateObject("ScreenTransition")->AddComponent<ScreenTransition>();
        world.CreateObject("PopupStack")->AddComponent<PopupStack>();
        a = AddPopup("PopUpA");
        b = AddPopup("PopUpB");
        c = AddPopup("PopUpC");
        Frames(1);
    }
    // The flag is static and would otherwise carry over into the next test.
    void TearDown() override { ScreenTransition::BackKeyEnabled = false; }

    // The popup starts inactive, so a later active state can only come from opening it.
    Popup* AddPopup(const char* name) {
        Engine::SceneObject* o = world.CreateObject(name);
        auto* p = o->AddComponent<Popup>();
        o->SetActive(false);
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(DT);
    }
    // Past every hide animation.
    void Settle() { Frames(static_cast<int>(Popup::HIDING_TIME / DT) + 3); }
    ScreenTransition& Facility() { return ScreenTransition::Instance(); }
    PopupStack& Stack() { return PopupStack::Instance(); }
    // Lists level 0 from oldest to newest as plain pointers, so that order and content compare in
    // one expectation. Level 0 must exist, because at() throws on a missing key.
    std::vector<Popup*> Level0() {
        std::vector<Popup*> out;
        for (const auto& p : Stack().AllStack().at(0)) out.push_back(p.Get());
        return out;
    }

    Engine::World world;
    Popup* a = nullptr;
    Popup* b = nullptr;
    Popup* c = nullptr;
};

} // namespace

TEST_F(PopupFacilityTest, LevelZeroExistsEmptyFromCreation) {
    // Fatal on failure, since at(0) on the next line would throw without the level.
    ASSERT_EQ(Stack().AllStack().count(0), 1u);
    EXPECT_TRUE(Stack().AllStack().at(0).empty());
    EXPECT_EQ(Stack().GetLastUI(0), nullptr);
    EXPECT_EQ(Stack().GetLastUI(3), nullptr);
    // True does not mean that a popup was closed: an empty level and a missing one give it too.
    EXPECT_TRUE(Stack().CloseLastUI(0)) << "nothing to close";
    EXPECT_TRUE(Stack().CloseLastUI(7)) << "missing level";
}

TEST_F(PopupFacilityTest, PushKeepsOneEntryPerPopupAndRecordsOnlyNewOnes) {
    EXPECT_TRUE(Stack().Push(2, a));
    EXPECT_FALSE(Stack().Push(2, a));
    EXPECT_TRUE(Stack().Push(3, a)) << "another level is another list";
    // Drops the entries on levels 2 and 3, so the part below starts with no popup listed.
    Stack().ClearStack();

    Stack().OnCreatUI(0, a, "PopUpA");
    Stack().OnCreatUI(0, a, "Renamed");
    EXPECT_EQ(Stack().GetUILevel("PopUpA"), 0);
    // -1 stands for a name that is not recorded, as 0 is a real level.
    EXPECT_EQ(Stack().GetUILevel("Renamed"), -1) << "a refused push records nothing";
    EXPECT_EQ(Level0(), (std::vector<Popup*>{a}));
}

TEST_F(PopupFacilityTest, OpeningTwiceShowsAgainButKeepsItsPlace) {
    Facility().OpenPopup(*a);
    Facility().OpenPopup(*b);
    Frames(2);
    // The popup reopened here is the older one, so moving it to the top would turn the list into
    // b, a.
    Facility().OpenPopup(*a);
    EXPECT_EQ(Level0(), (std::vector<Popup*>{a, b})) << "not moved to the top";
    EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(Stack().AllUIStackSite().size(), 2u);
}

TEST_F(PopupFacilityTest, BackClosesNewestFirstThenDoesNothing) {
    Facility().OpenPopup(*a);
    Facility().OpenPopup(*b);
    EXPECT_EQ(Facility().CurrentPopup(), b);

    Facility().Back();
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(a->IsVisible());
    // Closing the newest popup makes the one below it current.
    EXPECT_EQ(Facility().CurrentPopup(), a);
    EXPECT_TRUE(b->Object().ActiveSelf()) << "still animating out";
    Settle();
    EXPECT_FALSE(b->Object().ActiveSelf());

    Facility().Back();
    Settle();
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_TRUE(Level0().empty());
    EXPECT_TRUE(Stack().AllUIStackSite().empty());

    // With the list empty, a further Back must not bring either popup back.
    Facility().Back();
    Settle();
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_FALSE(b->Object().ActiveSelf());
}

// Two separate switches hold the key back: a static flag and a member of the facility. Each is
// tried alone, and the last press, with both out of the way, shows that the key does work.
TEST_F(PopupFacilityTest, BackKeyRunsBackOnlyWhileTheFlagIsSetAndBackIsEnabled) {
    Facility().OpenPopup(*a);
    ScreenTransition::BackKeyEnabled = false;
    ScreenTransition::PressBackKey();
    EXPECT_TRUE(a->IsVisible());

    ScreenTransition::BackKeyEnabled = true;
    Facility().BackDisabled = true;
    ScreenTransition::PressBackKey();
    EXPECT_TRUE(a->IsVisible());

    Facility().BackDisabled = false;
    ScreenTransition::PressBackKey();
    EXPECT_FALSE(a->IsVisible());
}

TEST_F(PopupFacilityTest, CloseByNameOrReferenceLeavesTheOthersInOrder) {
    EXPECT_TRUE(Facility().OpenPopup("PopUpA"));
    EXPECT_TRUE(Facility().OpenPopup("PopUpB"));
    EXPECT_TRUE(Facility().OpenPopup("PopUpC"));
    EXPECT_FALSE(Facility().OpenPopup("PopUpNowhere"));
    EXPECT_EQ(Level0(), (std::vector<Popup*>{a, b, c}));

    Facility().ClosePopup(*b);
    // Closing by reference leaves no current popup although a and c are still listed; the Back
    // below closes c all the same.
    EXPECT_EQ(Facility().CurrentPopup(), nullptr);
    EXPECT_EQ(Level0(), (std::vector<Popup*>{a, c}));
    EXPECT_EQ(Stack().GetUILevel("PopUpB"), -1);
    Settle();
    EXPECT_FALSE(b->Object().ActiveSelf());

    Facility().Back();
    EXPECT_FALSE(c->IsVisible());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(Level0(), (std::vector<Popup*>{a}));
}

TEST_F(PopupFacilityTest, CloseAllHidesRecordedPopupsAndSurvivesAClearedStack) {
    Facility().OpenPopup(*a);
    Facility().OpenPopup(*b);
    Stack().Push(0, c); // listed without a name: stays
    c->Show();
    // Goes by the recorded names: a and b were opened through the facility and have one, c was
    // only pushed and has none.
    Stack().CloseAllStack();
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(c->IsVisible());
    EXPECT_EQ(Level0(), (std::vector<Popup*>{c}));
    EXPECT_TRUE(Stack().AllUIStackSite().empty());

    Stack().ClearStack();
    EXPECT_TRUE(c->IsVisible()) << "clearing hides nothing";
    Stack().CloseAllStack();
    // The level itself is gone here, not just empty, so Level0() would throw until the next push.
    EXPECT_EQ(Stack().AllStack().count(0), 0u);
    Facility().OpenPopup(*a);
    EXPECT_EQ(Level0(), (std::vector<Popup*>{a})) << "the next push creates level 0 again";
}

TEST_F(PopupFacilityTest, OpenAndCloseAreTraced) {
    // The process id keeps test processes that run side by side from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("valdrin_popup_trace_" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(Engine::Trace::Open(file));
    Facility().OpenPopup(*a);
    Facility().OpenPopup(*b);
    Facility().Back();
    Facility().ClosePopup(*a);
    // Closed before the file is read back below.
    Engine::Trace::Close();

    // Other events in the trace are skipped. Back and ClosePopup both leave a popup_close, so two
    // opens and two closes give four entries.
    std::vector<std::string> seen;
    for (const auto& j : Valdrin::Testing::ReadTrace(file))
        if (j["ev"] == "popup_open" || j["ev"] == "popup_close")
            seen.push_back(j["ev"].get<std::string>() + " " + j["name"].get<std::string>());
    std::filesystem::remove(file);
    EXPECT_EQ(seen, (std::vector<std::string>{"popup_open PopUpA", "popup_open PopUpB", "popup_close PopUpB",
                                              "popup_close PopUpA"}));
}

namespace {

class TerminatePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = world.CreateObject("Owner");
        Engine::SceneObject* area = world.CreateObject("Area");
        area->AddComponent<Engine::TapArea>();
        terminate = area->AddComponent<Valdrin::Utilities::TerminatePopup>();
        terminate->popupOwner = owner;
        terminate->extendEvent.Subscribe(this, [this] { ++extended; });
    }

    Engine::World world;
    Engine::SceneObject* owner = nullptr;
    Valdrin::Utilities::TerminatePopup* terminate = nullptr;
    int extended = 0;
};

} // namespace

TEST_F(TerminatePopupTest, ClosesTheOwnerAndRunsExtraActionsAsConfigured) {
    struct Case {
        bool instead;
        bool include;
        bool ownerActive;
        bool ownerActiveAfter;
        int extendedAfter;
    };
    // Example: the second row includes the event and has an active owner, so the tap deactivates
    // the owner and the counter goes from 0 to 1.
    const Case cases[] = {
        {false, false, true, false, 0},
        {false, true, true, false, 1},
        {false, true, false, false, 0}, // inactive owner: nothing at all
        {true, false, true, true, 1},
        {true, false, false, false, 1}, // events run even with the owner inactive
    };
    for (const Case& c : cases) {
        // Both are reset for each row, because the row before may have deactivated the owner or
        // raised the counter.
        owner->SetActive(c.ownerActive);
        extended = 0;
        terminate->useExtendEventInstead = c.instead;
        terminate->includeExtendEvent = c.include;
        // Goes through the tap area instead of calling the action, so the link between the two
        // components is tested as well.
        terminate->GetComponent<Engine::TapArea>()->OnTap.Invoke();
        // The flags print as digits: 011 is the row with instead off, include on and the owner
        // active.
        EXPECT_EQ(owner->ActiveSelf(), c.ownerActiveAfter) << c.instead << c.include << c.ownerActive;
        EXPECT_EQ(extended, c.extendedAfter) << c.instead << c.include << c.ownerActive;
    }
    // Even with the extra event included, a null owner means that nothing runs.
    terminate->popupOwner = nullptr;
    terminate->useExtendEventInstead = false;
    terminate->includeExtendEvent = true;
    extended = 0;
    terminate->ActionTerminate();
    EXPECT_EQ(extended, 0) << "missing owner";
}
