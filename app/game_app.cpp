#include "app/game_app.hpp"

#include "app/host.hpp"
#include "app/input_replay.hpp"
#include "app/sim.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawable.hpp"
#include "engine/render/render_target.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/sdl_haptics.hpp"
#include "engine/storage/save_store.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/content/layouts.hpp"
#include "game/content/scenes.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/feedback/sound_library.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/screen_transition.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace Valdrin::App {

namespace {

constexpr float FIXED_FRAME = 1.0f / 60;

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

int RunHeadless(Engine::World& world, const Options& o, std::optional<InputReplay>& replay) {
    for (long long f = 0; f < o.Frames && !world.QuitRequested(); ++f) {
        if (replay) replay->Feed(world.GetClock().FrameCount(), Engine::Pointer::Shared());
        const float frame = o.FrameMs.empty() ? FIXED_FRAME
                                              : o.FrameMs[static_cast<size_t>(f) % o.FrameMs.size()] / 1000;
        world.Frame(frame);
    }
    return 0;
}

int RunShot(Engine::World& world, const Options& o, std::optional<InputReplay>& replay) {
    auto target = Engine::RenderTarget::CreateOffscreen(o.Width, o.Height);
    if (!target) {
        std::fprintf(stderr, "valdrin: cannot create a %dx%d picture: %s\n", o.Width, o.Height, SDL_GetError());
        return 1;
    }
    RunHeadless(world, o, replay);
    DrawFrame(world, *target);
    if (!target->SavePng(o.OutPath)) {
        std::fprintf(stderr, "valdrin: cannot write %s: %s\n", o.OutPath.c_str(), SDL_GetError());
        return 1;
    }
    return 0;
}

Engine::Vec2 ToPixels(Engine::RenderTarget& target, float x, float y) {
    // Window coordinates differ from drawing pixels on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(target.Window(), &ww, &wh);
    return {x * static_cast<float>(target.Width()) / static_cast<float>(ww),
            y * static_cast<float>(target.Height()) / static_cast<float>(wh)};
}

// One frame of the windowed game: the host calls Step until it says the game is over. A desktop
// loop calls it back to back; a browser calls it from its own animation frame.
class WindowLoop {
public:
    WindowLoop(Engine::World& world, Engine::RenderTarget& target, std::optional<InputReplay>& replay)
        : _world(world), _target(target), _replay(replay), _last(SDL_GetPerformanceCounter()) {}

    bool Step() {
        auto& pointer = Engine::Pointer::Shared();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e, pointer);
        // Away from the game (focus lost, or the page asks, e.g. a phone held upright) it pauses.
        const bool away = _focusLost || Host::PageWantsPause();
        if (away != _world.ApplicationPaused()) _world.SetApplicationPaused(away);
        if (_world.QuitRequested()) return false;
        const uint64_t now = SDL_GetPerformanceCounter();
        auto delta = static_cast<float>(static_cast<double>(now - _last) / Frequency());
        _last = now;
        if (_replay) _replay->Feed(_world.GetClock().FrameCount(), pointer);
        Engine::Screen::Width = _target.Width();
        Engine::Screen::Height = _target.Height();
        _world.Frame(delta);
        DrawFrame(_world, _target);
        _target.Present();
        return !_world.QuitRequested();
    }

    // Seconds the last step took since it began.
    double SpentSinceStep() const {
        return static_cast<double>(SDL_GetPerformanceCounter() - _last) / Frequency();
    }

private:
    static double Frequency() { return static_cast<double>(SDL_GetPerformanceFrequency()); }

    void Handle(const SDL_Event& e, Engine::Pointer& pointer) {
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
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) UI::ScreenTransition::PressBackKey();
            break;
        // A touch arrives as these mouse events too, so a finger and a mouse drive the pointer alike.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                pointer.Queue({Engine::PointerEventType::Down, ToPixels(_target, e.button.x, e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown) pointer.Queue({Engine::PointerEventType::Move, ToPixels(_target, e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                pointer.Queue({Engine::PointerEventType::Up, ToPixels(_target, e.button.x, e.button.y)});
            }
            break;
        default: break;
        }
    }

    Engine::World& _world;
    Engine::RenderTarget& _target;
    std::optional<InputReplay>& _replay;
    uint64_t _last;
    bool _mouseDown = false;
    bool _focusLost = false;
};

// The window, the audio device and the rumble exist before the first scene is built and go after
// the last object is gone.
class WindowHost {
public:
    bool Open(const Options& o) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "valdrin: cannot start the video system: %s\n", SDL_GetError());
            return false;
        }
        _sdl = true;
        Target = Engine::RenderTarget::OpenWindow({"Valdrin", o.Width, o.Height});
        if (!Target) {
            std::fprintf(stderr, "valdrin: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        // No sound card or no rumble is no reason not to play: both fall back to silence.
        Engine::AudioDevice::Open(false);
        _haptics = Engine::SdlHaptics::Open();
        if (_haptics) Engine::Haptics::Use(_haptics.get());
        Valdrin::Manager::SoundLibrary::Shared();
        return true;
    }
    ~WindowHost() {
        Engine::Haptics::Use(nullptr);
        _haptics.reset();
        Target.reset();
        Engine::AudioDevice::Close();
        if (_sdl) SDL_Quit();
    }

    std::unique_ptr<Engine::RenderTarget> Target;

private:
    std::unique_ptr<Engine::SdlHaptics> _haptics;
    bool _sdl = false;
};

// Everything one run holds, built in this order and taken down in reverse. It lives on the heap:
// a browser page keeps it after main has handed the frames to the page.
class Session {
public:
    ~Session() {
        Loop.reset();
        Physics.reset();
        World.reset();
        Engine::Analytics::Use(nullptr);
        Utilities::GameSaver::Use(nullptr);
        Content::UseLayouts(nullptr);
        Engine::Trace::Close();
    }

    // The exit code when the run is over at once (a refusal, or headless, shot and sim, which run
    // to their end here); nullopt when a window is open and its frames are to run.
    std::optional<int> Start(const Options& o);

    Data::LoadResult Config;
    Engine::LayoutLoadResult Layouts;
    std::optional<InputReplay> Replay;
    std::unique_ptr<Engine::SaveStore> Store;
    std::unique_ptr<Engine::LocalAnalytics> Analytics;
    WindowHost Host;
    std::unique_ptr<Engine::World> World;
    std::unique_ptr<Engine::PhysicsWorld> Physics;
    std::unique_ptr<WindowLoop> Loop;

private:
    int _traceOwner = 0;
};

std::optional<int> Session::Start(const Options& o) {
    if (o.Log) Logger::ExtendLog::RouteToStderr();
    Engine::SaveStore::SetVerbose(o.Log);
    uint64_t seed = o.Seed.value_or(o.RunMode == Mode::Window
                                        ? static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                                        : 1);
    Engine::Random::Shared().Seed(seed);

    const std::filesystem::path dataDir = o.DataDir.empty() ? std::filesystem::path(VALDRIN_DATA_DIR) : std::filesystem::path(o.DataDir);
    Config = Data::ConfigLoader::LoadFile(dataDir / "config.json");
    if (!Config.Ok()) {
        std::fprintf(stderr, "valdrin: %s\n", Config.Error.c_str());
        return 3;
    }
    Layouts = Engine::LayoutSheet::LoadFile(dataDir / Content::LAYOUTS_FILE, Content::LayoutSpecs());
    if (!Layouts.Sheet) {
        std::fprintf(stderr, "valdrin: %s\n", Layouts.Error.c_str());
        return 3;
    }
    Content::UseLayouts(&*Layouts.Sheet);

    if (!o.InputPath.empty()) {
        std::string error;
        Replay = InputReplay::Load(o.InputPath, error);
        if (!Replay) {
            std::fprintf(stderr, "valdrin: %s\n", error.c_str());
            return 2;
        }
    }
    if (!o.TracePath.empty() && !Engine::Trace::Open(o.TracePath)) {
        std::fprintf(stderr, "valdrin: cannot write the trace file %s\n", o.TracePath.c_str());
        return 2;
    }

    const std::filesystem::path saveDir = o.SaveDir.empty() ? Engine::SaveStore::DefaultDir() : std::filesystem::path(o.SaveDir);
    // A simulation never touches the player's own save unless told where to keep one.
    Store = o.RunMode == Mode::Sim && o.SaveDir.empty() ? Engine::SaveStore::OpenInMemory()
                                                        : Engine::SaveStore::Open(saveDir);
    if (!Store) {
        std::fprintf(stderr, "valdrin: cannot open the save in %s\n", saveDir.string().c_str());
        return 1;
    }
    if (!Store->RecoveryNotice().empty()) std::fprintf(stderr, "valdrin: %s\n", Store->RecoveryNotice().c_str());
    Store->SetWriteListener([](const std::string& key) {
        if (Engine::Trace::On()) Engine::Trace::Emit("save", {{"key", key}});
        Host::KeepSaves();
    });
    Utilities::GameSaver::Use(Store.get());
    // The analytics log lives beside the save; a simulation without a save folder stays offline.
    if (!(o.RunMode == Mode::Sim && o.SaveDir.empty())) {
        Analytics = std::make_unique<Engine::LocalAnalytics>(saveDir);
        Analytics->SetWriteListener(Host::KeepSaves);
        Engine::Analytics::Use(Analytics.get());
    }

    Engine::Screen::Width = o.Width;
    Engine::Screen::Height = o.Height;
    Engine::Pointer::Shared().Reset();
    if (o.RunMode == Mode::Window && !Host.Open(o)) return 1;

    World = std::make_unique<Engine::World>();
    Physics = std::make_unique<Engine::PhysicsWorld>();
    Engine::World& world = *World;
    world.SetFixedStepper(Physics.get());
    world.SetInputPoller(&Engine::Pointer::Shared());
    Content::RegisterScenes(world, &*Config.Set, {.BotPlayer = o.RunMode == Mode::Sim && o.Bot});
    if (o.RunMode == Mode::Sim) Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, o.Level);
    world.OnSceneLoaded.Subscribe(&_traceOwner, [](const std::string& name) {
        if (Engine::Trace::On()) Engine::Trace::Emit("scene_load", {{"name", name}});
    });
    const std::string first = o.RunMode == Mode::Sim ? Utilities::GameConst::GAMEPLAY_SCENE
                              : o.Scene.empty()       ? world.SceneNameAt(0)
                                                      : o.Scene;
    if (!world.HasScene(first)) {
        std::fprintf(stderr, "valdrin: unknown scene %s (scenes: %s, %s)\n", first.c_str(),
                     world.SceneNameAt(0).c_str(), world.SceneNameAt(1).c_str());
        return 2;
    }
    world.LoadScene(first);
    if (o.Weapon >= 0) {
        // Before the first frame, when the player takes up its weapon.
        auto& weapons = Manager::WeaponDataHandler::Instance();
        weapons.EquipForRun(o.Weapon);
        if (o.WeaponLevel >= 0) weapons.SetWeaponLevelForRun(o.Weapon, o.WeaponLevel);
    }
    int code = 0;
    switch (o.RunMode) {
    case Mode::Headless: code = RunHeadless(world, o, Replay); break;
    case Mode::Shot: code = RunShot(world, o, Replay); break;
    case Mode::Sim: code = RunSim(world, o); break;
    case Mode::Window: Loop = std::make_unique<WindowLoop>(world, *Host.Target, Replay); return std::nullopt;
    }
    if (!world.QuitRequested()) world.Quit();
    return code;
}

} // namespace

int Run(const Options& o) {
    auto session = std::make_unique<Session>();
    if (std::optional<int> code = session->Start(o)) return *code;
    WindowLoop& loop = *session->Loop;
    if (Host::DrivesFrames()) {
        // The page calls the frames from now on and never gives them back: the session is its.
        Host::RunFrames([&loop, held = session.release()] {
            if (loop.Step()) return true;
            delete held;
            return false;
        });
    }
    while (loop.Step()) {
        // Vsync normally paces the loop; this keeps a software renderer from spinning.
        const double frameBudget = 1.0 / std::max(1, Engine::Application::TargetFrameRate);
        const double spent = loop.SpentSinceStep();
        if (spent < frameBudget) SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000));
    }
    if (!session->World->QuitRequested()) session->World->Quit();
    return 0;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (parsed.ExitCode) {
        std::fprintf(*parsed.ExitCode == 0 ? stdout : stderr, "%s\n", parsed.Message.c_str());
        return *parsed.ExitCode;
    }
    return Run(parsed.Opts);
}

} // namespace Valdrin::App
