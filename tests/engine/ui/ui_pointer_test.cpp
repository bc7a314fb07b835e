/*
 * Drives buttons, tap areas and scroll views with queued pointer events and checks what they
 * raise. The fixture builds a World with a canvas, and its helpers queue an event and run one
 * frame, so the number of helper calls is also the number of frames. A probe component notes in
 * each frame whether the interface holds the pointer, while button clicks are gathered by name.
 * The scroll fixture adds a list of ten buttons on top of this. The pointer and the screen size
 * are shared by the whole process, so they are set before each test and put back after it.
 */
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/tap_area.hpp"
#include "engine/ui/ui_canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr float DT = 1.0f / 60;

// Stands for game code that reads the pointer in its own frame update, created before the
// canvas so it runs first.
class PointerProbe : public Component {
public:
    // One entry per frame run, oldest first; tests clear it to start counting afresh.
    std::vector<bool> Taken;

protected:
    void OnFrame() override { Taken.push_back(UiCanvas::PointerTaken(GetWorld())); }
};

class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared pointer outlives the fixture, so a press left over from another test would
        // otherwise reach this one.
        Pointer::Shared().Reset();
        _world.SetInputPoller(&Pointer::Shared());
        // Equal to the canvas's reference size, which makes one layout unit one pixel.
        Screen::Width = 1920;
        Screen::Height = 1080;
        probe = _world.CreateObject("Probe")->AddComponent<PointerProbe>();
        root = _world.CreateObject("Canvas");
        root->AddComponent<CanvasScaler>();
        ui = root->AddComponent<UiCanvas>();
    }
    void TearDown() override {
        Pointer::Shared().Reset();
        Screen::Width = 1280;
        Screen::Height = 720;
    }

    // Centred on `center`, in pixels (the scale is 1 at the reference resolution).
    template <class W> W* Add(const char* name, SceneObject* parent, Vec2 center, Vec2 size) {
        SceneObject* o = _world.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // Place also moves the pivot to the anchor, so the centre pivot has to be set after it. A
        // 200x120 button at (400, 400) then covers 300..500 by 340..460.
        rt->Place({0, 0}, center, size);
        rt->Pivot = {0.5f, 0.5f};
        return o->AddComponent<W>();
    }
    Button* AddButton(const char* name, Vec2 center, Vec2 size = {200, 120}, SceneObject* parent = nullptr) {
        Button* b = Add<Button>(name, parent ? parent : root, center, size);
        // The name is copied into the handler as a string, so it does not depend on the caller's
        // pointer staying valid.
        b->OnClick.Subscribe(this, [this, n = std::string(name)] { clicks.push_back(n); });
        return b;
    }

    // Runs a frame for every event, so a Tap spans two frames. To put several events in one frame,
    // queue them directly and let the last call run it.
    void Send(PointerEventType type, Vec2 at) {
        Pointer::Shared().Queue({type, at});
        _world.Frame(DT);
    }
    void Down(Vec2 at) { Send(PointerEventType::Down, at); }
    void Move(Vec2 at) { Send(PointerEventType::Move, at); }
    void Up(Vec2 at) { Send(PointerEventType::Up, at); }
    void Tap(Vec2 at) {
        Down(at);
        Up(at);
    }
    void Idle() { _world.Frame(DT); }

    World _world;
    PointerProbe* probe = nullptr;
    SceneObject* root = nullptr;
    UiCanvas* ui = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    Button* ok = AddButton("ok", {400, 400});
    AddButton("other", {800, 400});
    std::vector<std::string> order;
    ok->ClickSound = [&] { order.push_back("sound"); };
    // Subscribed under a different key from the fixture's own handler, so both are called on a
    // click.
    ok->OnClick.Subscribe(&order, [&] { order.push_back("click"); });

    Tap({400, 400});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(order, (std::vector<std::string>{"sound", "click"}));

    clicks.clear();
    Down({400, 400});
    EXPECT_TRUE(ok->IsHeld());
    Move({1200, 900});
    Up({1200, 900});
    EXPECT_TRUE(clicks.empty()) << "released outside";

    Down({400, 400});
    Up({800, 400});
    EXPECT_TRUE(clicks.empty()) << "released over another button";

    Down({800, 400});
    Up({400, 400});
    EXPECT_TRUE(clicks.empty()) << "pressed on another button";

    Down({400, 400});
    Move({1200, 900});
    Move({410, 390});
    Up({410, 390});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"})) << "slid out and back in";

    // A quick slide whose first move arrives in the press's frame still pressed the button.
    clicks.clear();
    // Queued without a frame, so this press and the move below are handled together. The button
    // must be looked up where the press landed, not at the pointer's last position.
    Pointer::Shared().Queue({PointerEventType::Down, {400, 400}});
    Move({1200, 900});
    EXPECT_TRUE(ok->IsHeld()) << "pressed where it touched down";
    // The probe's update comes before the canvas's, so the press has to be known to the interface
    // by then.
    EXPECT_TRUE(probe->Taken.back());
    Move({410, 390});
    Up({410, 390});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));

    clicks.clear();
    ok->Interactable = false;
    Tap({400, 400});
    EXPECT_FALSE(ok->IsHeld());
    EXPECT_TRUE(clicks.empty()) << "not interactable";

    ok->Interactable = true;
    Down({400, 400});
    // The flag counts at release as well as at press, so turning it off in between cancels the
    // click.
    ok->Interactable = false;
    Up({400, 400});
    EXPECT_TRUE(clicks.empty()) << "made not interactable while held";
}

// A fast tap can begin and end between two frames. Looking only at the pointer's state at the end
// of the frame would miss it, so the events have to be handled one by one.
TEST_F(UiPointerTest, DownAndUpInOneFrameStillClick) {
    AddButton("ok", {400, 400});
    Pointer::Shared().Queue({PointerEventType::Down, {400, 400}});
    Pointer::Shared().Queue({PointerEventType::Up, {400, 400}});
    Idle();
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(probe->Taken.back(), true);
}

TEST_F(UiPointerTest, TopmostLiveWidgetGetsThePress) {
    AddButton("below", {400, 400});
    Button* above = AddButton("above", {450, 400});
    // x = 440 lies in both buttons, 300..500 and 350..550; the one created later is on top.
    Tap({440, 400});
    EXPECT_EQ(clicks, (std::vector<std::string>{"above"}));

    clicks.clear();
    above->Object().SetActive(false);
    Tap({440, 400});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"})) << "an inactive button is not there";

    clicks.clear();
    above->Object().SetActive(true);
    // Here the object stays active and just the button component is off, which must let the press
    // through in the same way.
    above->SetEnabled(false);
    Tap({440, 400});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"})) << "nor a disabled one";
}

TEST_F(UiPointerTest, SmallButtonsCatchAThumbSizedSquare) {
    AddButton("tiny", {500, 500}, {40, 40});
    // Half the side of the smallest touch square, measured from the button's centre. The taps fall
    // 2 px inside and 2 px outside that edge.
    const float reach = Button::MIN_TOUCH_SIZE / 2;
    Tap({500 + reach - 2, 500});
    Tap({500, 500 - reach + 2});
    EXPECT_EQ(clicks.size(), 2u);
    Tap({500 + reach + 2, 500});
    EXPECT_EQ(clicks.size(), 2u);

    // The target grows with the canvas scale: at 960x540 the scale is 1/2.
    Screen::Width = 960;
    Screen::Height = 540;
    // Halving the scale moves the centre from 500 to 250 and the edge of the square from reach to
    // reach / 2.
    Tap({250 + reach / 2 - 2, 250});
    EXPECT_EQ(clicks.size(), 3u);
    Tap({250 + reach / 2 + 2, 250});
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(UiPointerTest, InterfaceTakesThePointerFromPressToRelease) {
    Button* b = AddButton("ok", {400, 400});
    Add<Panel>("Backdrop", root, {1200, 600}, {600, 600});
    Add<TapArea>("Blocker", root, {1700, 200}, {300, 300});

    Down({400, 400});
    Move({1000, 1000}); // dragged off the button: still the interface's press
    Up({1000, 1000});
    Idle();
    // One entry each for press, move, release and idle. The release frame still belongs to the
    // interface, so the game does not see the end of a press it never saw begin.
    EXPECT_EQ(probe->Taken, (std::vector<bool>{true, true, true, false}));

    probe->Taken.clear();
    Tap({1200, 600}); // a plain panel leaves the tap to the game
    Tap({100, 1000}); // empty screen
    Tap({1700, 200}); // a tap area keeps it
    // Two entries per tap, in the order of the three taps above.
    EXPECT_EQ(probe->Taken, (std::vector<bool>{false, false, false, false, true, true}));

    // A button destroyed while held: no click, no dangling press, the release is still taken.
    probe->Taken.clear();
    Down({400, 400});
    // From here on b points to a destroyed object and must not be used.
    _world.Destroy(&b->Object());
    Idle();
    Up({400, 400});
    Idle();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(probe->Taken, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(ui->PressedWidget(), nullptr);
}

TEST_F(UiPointerTest, TapAreaRaisesOnTapOnlyWhenInteractable) {
    auto* area = Add<TapArea>("Backdrop", root, {960, 540}, {1920, 1080});
    int taps = 0;
    area->OnTap.Subscribe(&taps, [&] { ++taps; });
    Tap({10, 10});
    area->Interactable = false;
    Tap({10, 10});
    // The area spans the whole reference screen, so the second tap lands on it too and is dropped
    // because of the flag alone.
    EXPECT_EQ(taps, 1);
}

class UiScrollTest : public UiPointerTest {
protected:
    void SetUp() override {
        // Has to come first, since it creates the canvas that the scroll view is added to.
        UiPointerTest::SetUp();
        // A 600x400 viewport at (100,100) over a 1000 px tall list.
        scroll = Add<ScrollView>("Scroll", root, {400, 300}, {600, 400});
        content = _world.CreateObject("Content", &scroll->Object())->AddComponent<RectTransform>();
        // Anchored along the top edge across the full width, so a SizeDelta of (0, 1000) means 600
        // px wide and 1000 px tall, hanging down from the viewport's top.
        content->AnchorMin = {0, 0};
        content->AnchorMax = {1, 0};
        content->Pivot = {0.5f, 0};
        content->SizeDelta = {0, 1000};
        // Rows 100 px tall; row 0 at the top of the content.
        for (int i = 0; i < 10; ++i) {
            // All names are stored before any c_str() is taken, because a growing vector may move
            // its strings and leave earlier pointers dangling.
            std::string name = "row" + std::to_string(i);
            rowNames.push_back(name);
        }
        // Row i is centred at 50 + 100 * i within the content, so unscrolled it sits at y = 150 +
        // 100 * i on screen. Rows are 90 px tall, which leaves 10 px between them.
        for (int i = 0; i < 10; ++i)
            AddButton(rowNames[i].c_str(), {300, 50.0f + 100.0f * i}, {400, 90}, &content->Object());
    }

    // Moves in five equal steps, one per frame, the last of them ending exactly on the release
    // point.
    void Drag(Vec2 from, Vec2 to) {
        Down(from);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i)
            Move(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
        Up(to);
    }

    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<std::string> rowNames;
};

TEST_F(UiScrollTest, DragScrollsWithTheFingerAndClamps) {
    Idle();
    // The 1000 px list less the 400 px viewport.
    EXPECT_FLOAT_EQ(scroll->Overflow(), 600);
    EXPECT_FLOAT_EQ(content->ScreenRect().Y, 100);

    Drag({350, 450}, {350, 150}); // finger up by 300 px: half way
    EXPECT_NEAR(scroll->NormalizedPosition(), 0.5f, 1e-4f);
    // Rectangles come from the layout, so a frame has to run before the new place of the content
    // can be read.
    Idle();
    EXPECT_NEAR(content->ScreenRect().Y, 100 - 300, 1e-3f);

    // Asks for 2450 px where at most 300 remain, so the position has to stop at 1.
    Drag({350, 450}, {350, -2000});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 1);
    Idle();
    EXPECT_NEAR(content->ScreenRect().Bottom(), 500, 1e-3f) << "the end of the list meets the bottom";

    Drag({350, 150}, {350, 3000});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 0);
    EXPECT_TRUE(clicks.empty()) << "a drag that started on a row is a scroll, not a click";

    // NaN compares false with both limits, so a plain clamp would let it through; it has to end up
    // as 0.
    for (auto [set, got] : {std::pair{-0.5f, 0.0f}, {1.5f, 1.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}}) {
        scroll->SetNormalizedPosition(set);
        EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), got) << set;
    }
}

TEST_F(UiScrollTest, ShortContentDoesNotScroll) {
    // Shorter than the 400 px viewport: the overflow is 0, not -100, and a drag leaves the
    // position at 0.
    content->SizeDelta = {0, 300};
    Drag({350, 350}, {350, 150});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(scroll->Overflow(), 0);
    Idle();
    EXPECT_FLOAT_EQ(content->ScreenRect().Y, 100);
}

TEST_F(UiScrollTest, RowsClickOnlyWhereTheViewportShowsThem) {
    Tap({300, 150}); // row 0
    EXPECT_EQ(clicks, (std::vector<std::string>{"row0"}));
    clicks.clear();
    Tap({300, 550}); // row 4 lies there, below the viewport
    EXPECT_TRUE(clicks.empty());

    scroll->SetNormalizedPosition(1); // content moved up by 600
    // The press at y = 150 is 50 px into the viewport; with 600 px scrolled away that is 650 in
    // the content, the centre of row 6.
    Tap({300, 150});                  // now row 6
    Tap({300, 450});                  // row 9
    EXPECT_EQ(clicks, (std::vector<std::string>{"row6", "row9"}));

    // A small wobble stays a click.
    clicks.clear();
    Down({300, 450});
    // About 6 px from the press, short enough not to become a scroll.
    Move({304, 445});
    Up({304, 445});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row9"}));
}

// A horizontal list: the same rules along x, the left end at position 0.
TEST_F(UiScrollTest, AHorizontalListScrollsSideways) {
    scroll->Horizontal = true;
    // Anchored along the left edge over the full height, so SizeDelta gives 1500 px of width and
    // the overflow is 1500 - 600 = 900.
    content->AnchorMin = {0, 0};
    content->AnchorMax = {0, 1};
    content->Pivot = {0, 0.5f};
    content->SizeDelta = {1500, 0};
    Idle();
    EXPECT_FLOAT_EQ(scroll->Overflow(), 900);
    EXPECT_FLOAT_EQ(content->ScreenRect().X, 100);

    Drag({600, 300}, {150, 280}); // finger left by 450 px: half way; the small rise is ignored
    EXPECT_NEAR(scroll->NormalizedPosition(), 0.5f, 1e-4f);
    Idle();
    EXPECT_NEAR(content->ScreenRect().X, 100 - 450, 1e-3f);
    EXPECT_NEAR(content->ScreenRect().Y, 100, 1e-3f);

    Drag({150, 300}, {3000, 300});
    EXPECT_FLOAT_EQ(scroll->NormalizedPosition(), 0);
    Idle();
    EXPECT_NEAR(content->ScreenRect().X, 100, 1e-3f);
}

} // namespace
