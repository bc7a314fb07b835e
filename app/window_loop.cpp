#include "app/window_loop.hpp"

#include "app/host.hpp"
#include "app/session_record.hpp"
#include "engine/core/application.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/input/pointer.hpp"
#include "engine/render/render_target.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/sound_library.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/screens/gameplay_hud.hpp"
#include "game/screens/popup_stack.hpp"
#include "game/screens/screen_transition.hpp"

#include <SDL.h>

#include <chrono>

namespace Valdrin::App {

namespace {

// Frames between two looks at what the page says of its storage.
constexpr uint64_t STORAGE_NOTE_FRAMES = 30;
// What a frame gives to making the sounds where no thread makes them: a sixth of a 60 Hz frame
// (a step under way finishes, the longest a few milliseconds).
constexpr std::chrono::microseconds SOUND_MAKING_BUDGET{3000};

void TraceBack(const char* did) {
    if (Engine::Trace::On()) Engine::Trace::Emit("back", {{"did", did}});
}

// A fight pauses as its pause button does; true when there is a fight.
bool PauseFight(Engine::World& world, bool withSound) {
    auto* hud = world.FindComponent<UI::GameplayHud>();
    if (!hud) return false;
    hud->Pause(withSound);
    return true;
}

// Back closes the newest popup; in a fight, where the back key closes nothing, it pauses; at the
// home screen with nothing open there is nothing left to undo.
bool Back(Engine::World& world) {
    if (!UI::ScreenTransition::BackKeyEnabled) {
        const bool fight = PauseFight(world, true);
        if (fight) TraceBack("pause");
        return fight;
    }
    if (!UI::PopupStack::HasInstance() || !UI::PopupStack::Instance().GetLastUI(0)) {
        TraceBack("nothing");
        return false;
    }
    UI::ScreenTransition::PressBackKey();
    TraceBack("close");
    return true;
}

Engine::Vec2 ToPixels(Engine::RenderTarget& target, float x, float y) {
    // Window coordinates differ from drawing pixels on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(target.Window(), &ww, &wh);
    return {x * static_cast<float>(target.Width()) / static_cast<float>(ww),
            y * static_cast<float>(target.Height()) / static_cast<float>(wh)};
}

} // namespace

void DrawFrame(Engine::World& world, Engine::RenderTarget& target) {
    Engine::Screen::Width = target.Width();
    Engine::Screen::Height = target.Height();
    auto& canvas = target.GetCanvas();
    canvas.Clear({0, 0, 0});
    if (Engine::Camera* cam = Engine::Camera::Main()) {
        float ui = 1;
        if (auto* scaler = world.FindComponent<Engine::CanvasScaler>())
            ui = scaler->ScaleFactor(target.Width(), target.Height());
        Engine::DrawWorld(world, canvas, *cam, ui);
    }
}

bool ApplyAppEvent(Engine::World& world, AppEvent event) {
    switch (event) {
    case AppEvent::Pause:
        world.SetApplicationPaused(true);
        return true;
    case AppEvent::Resume:
        world.SetApplicationPaused(false);
        return true;
    case AppEvent::Back: return Back(world);
    case AppEvent::Cover: return PauseFight(world, false);
    }
    return false;
}

WindowLoop::WindowLoop(Engine::World& world, Engine::RenderTarget& target, std::optional<InputReplay>& replay,
                       SessionRecorder* recorder)
    : _world(world), _target(target), _replay(replay), _recorder(recorder), _last(SDL_GetPerformanceCounter()) {}

bool WindowLoop::Step() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    FollowPage();
    if (_world.QuitRequested()) return false;
    const uint64_t now = SDL_GetPerformanceCounter();
    auto delta = static_cast<float>(static_cast<double>(now - _last) / static_cast<double>(SDL_GetPerformanceFrequency()));
    _last = now;
    if (_replay)
        _replay->Feed(_world.GetClock().FrameCount(), Engine::Pointer::Shared(), [this](AppEvent a) { App(a); });
    if (_recorder) _recorder->Frame(_world.GetClock().FrameCount(), delta);
    MeasureScreen();
    _world.Frame(delta);
    Utilities::GameSaver::Store().RetryOnFrame();
    DrawFrame(_world, _target);
    _target.Present();
    Manager::SoundLibrary::MakeSome(SOUND_MAKING_BUDGET);
    return !_world.QuitRequested();
}

double WindowLoop::SpentSinceStep() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - _last) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void WindowLoop::FollowPage() {
    // Away from the game (focus lost, or the page hidden) it pauses; back, it resumes.
    const bool away = _focusLost || Host::PageHidden();
    if (away != _away) {
        _away = away;
        if (away != _world.ApplicationPaused()) App(away ? AppEvent::Pause : AppEvent::Resume);
    }
    // Held upright the notice covers the game: a fight pauses once, and turning back resumes
    // nothing (the pause panel waits for the player).
    const bool covered = Host::PageCovered();
    if (covered && !_covered) App(AppEvent::Cover);
    _covered = covered;
    if (Host::TakeBackPress()) Host::AnswerBack(App(AppEvent::Back));
    for (std::string notice = Host::TakeNotice(); !notice.empty(); notice = Host::TakeNotice())
        Manager::InformManager::Post(Utilities::InformType::Alert, notice);
    if (_steps++ % STORAGE_NOTE_FRAMES == 0) Engine::Application::StorageNote = Host::StorageNote();
}

void WindowLoop::MeasureScreen() {
    Engine::Screen::Width = _target.Width();
    Engine::Screen::Height = _target.Height();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_target.Window(), &ww, &wh);
    const float ppp = ww > 0 ? static_cast<float>(_target.Width()) / static_cast<float>(ww) : 1.0f;
    Engine::Screen::PixelsPerPoint = ppp;
    const Engine::ScreenInsets in = Host::SafeArea();
    Engine::Screen::SafeArea = {in.Left * ppp, in.Top * ppp, in.Right * ppp, in.Bottom * ppp};
}

bool WindowLoop::App(AppEvent event) {
    if (_recorder) _recorder->App(_world.GetClock().FrameCount(), event);
    return ApplyAppEvent(_world, event);
}

void WindowLoop::Queue(Engine::PointerEventType type, float x, float y) {
    const Engine::PointerEvent event{type, ToPixels(_target, x, y)};
    if (_recorder) _recorder->Pointer(_world.GetClock().FrameCount(), event);
    Engine::Pointer::Shared().Queue(event);
}

void WindowLoop::Handle(const SDL_Event& e) {
    using Type = Engine::PointerEventType;
    switch (e.type) {
    case SDL_QUIT: _world.Quit(); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            _focusLost = true;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            _focusLost = false;
        break;
    case SDL_KEYDOWN:
        // Escape on the desktop, the back key on a phone.
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) App(AppEvent::Back);
        break;
    // A touch arrives as these mouse events too, so a finger and a mouse drive the pointer alike.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            _mouseDown = true;
            Queue(Type::Down, e.button.x, e.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (_mouseDown) Queue(Type::Move, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            Queue(Type::Up, e.button.x, e.button.y);
        }
        break;
    default: break;
    }
}

} // namespace Valdrin::App
