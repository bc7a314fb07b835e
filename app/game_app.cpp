#include "app/game_app.hpp"

#include "app/balance.hpp"
#include "app/host.hpp"
#include "app/icon.hpp"
#include "app/input_replay.hpp"
#include "app/session_record.hpp"
#include "app/sim.hpp"
#include "app/window_host.hpp"
#include "app/window_loop.hpp"
#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/world.hpp"
#include "engine/input/pointer.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/render_target.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/house_ads.hpp"
#include "engine/services/network.hpp"
#include "engine/services/wall_clock.hpp"
#include "engine/storage/save_store.hpp"
#include "game/content/layouts.hpp"
#include "game/content/pool_prewarm.hpp"
#include "game/content/reward_config.hpp"
#include "game/content/scenes.hpp"
#include "game/content/screen_sizing.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/foundation/extend_log.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_key.hpp"
#include "game/foundation/game_saver.hpp"
#include "game/level/pickup_plan.hpp"
#include "game/progression/config_loader.hpp"
#include "game/progression/deserializer.hpp"
#include "game/progression/fight_tunables.hpp"
#include "game/progression/offer_sheet.hpp"
#include "game/progression/reward_config_data.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/open_by_name.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace Valdrin::App {

namespace {

constexpr float FIXED_FRAME = 1.0f / 60;
// Frames a scene runs before shot --open opens anything in it.
constexpr int SETTLE_FRAMES = 10;

// A clock set by --clock in the modes without a window: it moves with the frames, so a run gives
// the same result however fast the machine is.
struct FrameClock {
    Engine::SetWallClock* Clock = nullptr;
    Engine::WallTime Start;
    double Elapsed = 0; // summed here: whole milliseconds per frame would drift
};
FrameClock g_frameClock;

void Step(Engine::World& world, float seconds) {
    world.Frame(seconds);
    Utilities::GameSaver::Store().RetryOnFrame();
    if (!g_frameClock.Clock) return;
    g_frameClock.Elapsed += seconds;
    g_frameClock.Clock->Set(g_frameClock.Start.PlusSeconds(g_frameClock.Elapsed));
}

int RunHeadless(Engine::World& world, const Options& o, std::optional<InputReplay>& replay) {
    // A replayed session brings the length of each of its frames.
    const std::vector<float>* recorded = replay && !o.ReplayPath.empty() ? &replay->FrameLengths() : nullptr;
    for (long long f = 0; f < o.Frames && !world.QuitRequested(); ++f) {
        if (replay)
            replay->Feed(world.GetClock().FrameCount(), Engine::Pointer::Shared(),
                         [&](AppEvent e) { ApplyAppEvent(world, e); });
        const auto i = static_cast<size_t>(f);
        const float frame = recorded && i < recorded->size() ? (*recorded)[i]
                            : o.FrameMs.empty()              ? FIXED_FRAME
                                                             : o.FrameMs[i % o.FrameMs.size()] / 1000;
        Step(world, frame);
    }
    return 0;
}

int RunShot(Engine::World& world, const Options& o, std::optional<InputReplay>& replay) {
    auto target = Engine::RenderTarget::CreateOffscreen(o.Width, o.Height);
    if (!target) {
        std::fprintf(stderr, "valdrin: cannot create a %dx%d picture: %s\n", o.Width, o.Height, SDL_GetError());
        return 1;
    }
    if (!o.Open.empty()) {
        // The home screen shows its inventory sheet a moment after it starts.
        for (int f = 0; f < SETTLE_FRAMES; ++f) Step(world, FIXED_FRAME);
        if (!UI::OpenByName(world, o.Open)) {
            std::fprintf(stderr, "valdrin: nothing named %s to open in this scene\n", o.Open.c_str());
            return 2;
        }
    }
    RunHeadless(world, o, replay);
    DrawFrame(world, *target);
    if (!target->SavePng(o.OutPath)) {
        std::fprintf(stderr, "valdrin: cannot write %s: %s\n", o.OutPath.c_str(), SDL_GetError());
        return 1;
    }
    return 0;
}

} // namespace

// A recorded session sets what it started from: seed, size, scene, weapon and frame count.
bool ApplyRecording(const InputReplay& recording, Options& o, std::string& error) {
    const nlohmann::json& h = recording.Header();
    if (!h.is_object()) {
        error = o.ReplayPath + " is not a recorded session (valdrin --record FILE writes one)";
        return false;
    }
    const nlohmann::json none;
    auto field = [&](const char* key) -> const nlohmann::json& { return h.contains(key) ? h[key] : none; };
    auto whole = [](const nlohmann::json& v, int lo, int hi) {
        return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
    };
    const nlohmann::json& size = field("size");
    if (!field("seed").is_number_unsigned() || !size.is_array() || size.size() != 2 ||
        !whole(size[0], 64, 8192) || !whole(size[1], 64, 8192) || !field("save").is_object() ||
        !field("scene").is_string() || !whole(field("weapon"), -1, 11) ||
        !whole(field("weapon_level"), -1, 5)) {
        error = o.ReplayPath +
                ": the header needs \"seed\", \"size\", \"scene\", \"weapon\", \"weapon_level\" and \"save\"";
        return false;
    }
    o.Seed = h["seed"].get<uint64_t>();
    o.Width = size[0].get<int>();
    o.Height = size[1].get<int>();
    o.Scene = h["scene"].get<std::string>();
    o.Weapon = h["weapon"].get<int>();
    o.WeaponLevel = h["weapon_level"].get<int>();
    if (o.Frames < 0) o.Frames = static_cast<long long>(recording.FrameLengths().size());
    return true;
}

namespace {

// Everything one run holds, built in this order and taken down in reverse. It lives on the heap:
// a browser page keeps it after main has handed the frames to the page.
class Session {
public:
    ~Session() { End(0); }

    // The exit code when the run is over at once (a refusal, or headless, shot and sim, which run
    // to their end here); nullopt when a window is open and its frames are to run.
    std::optional<int> Start(const Options& given);
    // The world goes, then the services it used; then the save is flushed. A tool's run that could
    // not keep its progress must not look like a success, so `code` becomes 1 then.
    int End(int code);

    Options Opts;
    std::optional<InputReplay> Replay;
    Data::LoadResult Config;
    Engine::LayoutLoadResult Layouts;
    Data::OfferLoadResult Offers;
    Content::PoolPrewarmLoadResult Pools;
    Manager::PickupPlanLoadResult Pickups;
    Data::FightTunablesLoadResult Fight;
    Data::Scriptable::RewardConfigLoadResult Chests;
    std::unique_ptr<Engine::SaveStore> Store;
    std::unique_ptr<Engine::SetWallClock> Clock;
    std::unique_ptr<Engine::LocalAnalytics> Analytics;
    WindowHost Host;
    std::unique_ptr<Engine::HouseAds> Ads;
    std::unique_ptr<Engine::LocalNetwork> Network;
    std::unique_ptr<SessionRecorder> Recorder;
    std::unique_ptr<Engine::World> World;
    std::unique_ptr<Engine::PhysicsWorld> Physics;
    std::unique_ptr<WindowLoop> Loop;

private:
    int _traceOwner = 0;
    // Told once a session: the writes are kept and retried, so the first refusal says it all.
    bool _toldUnsaved = false;
    bool _ended = false;
};

std::optional<int> Session::Start(const Options& given) {
    Opts = given;
    Options& o = Opts;
    if (!o.InputPath.empty() || !o.ReplayPath.empty()) {
        std::string error;
        Replay = InputReplay::Load(o.ReplayPath.empty() ? o.InputPath : o.ReplayPath, error);
        if (!Replay || (!o.ReplayPath.empty() && !ApplyRecording(*Replay, o, error))) {
            std::fprintf(stderr, "valdrin: %s\n", error.c_str());
            return 2;
        }
    }
    if (o.Log) Logger::ExtendLog::RouteToStderr();
    Engine::SaveStore::SetVerbose(o.Log);
    uint64_t seed = o.Seed.value_or(o.RunMode == Mode::Window
                                        ? static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                                        : 1);
    Engine::Random::SeedRun(seed);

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
    Content::ApplyTextFloor();
    Chests = Data::Scriptable::RewardConfigData::LoadFile(dataDir / Data::Scriptable::REWARD_CONFIG_FILE);
    if (!Chests.Config) {
        std::fprintf(stderr, "valdrin: %s\n", Chests.Error.c_str());
        return 3;
    }
    Content::UseRewardConfig(&*Chests.Config);
    // The tables are filled now (GameInit finds them filled): the offers are checked against them.
    if (!Data::Deserializer::IsLoaded()) Data::Deserializer::Deserialize(*Config.Set);
    Offers = Data::LoadOffers(dataDir / Data::OFFERS_FILE, static_cast<int>(Config.Set->PowerUps.size()),
                              Data::CraftsEachWeaponNeeds());
    if (Offers.Sheet) Offers.Error = Data::VideoPriceComplaint(Offers.Sheet->Videos);
    if (!Offers.Sheet || !Offers.Error.empty()) {
        std::fprintf(stderr, "valdrin: %s\n", Offers.Error.c_str());
        return 3;
    }
    Data::UseOffers(&*Offers.Sheet);
    Pools = Content::LoadPoolPrewarm(dataDir / Content::POOLS_FILE);
    if (!Pools.Sheet) {
        std::fprintf(stderr, "valdrin: %s\n", Pools.Error.c_str());
        return 3;
    }
    Content::UsePoolPrewarm(&*Pools.Sheet);
    Pickups = Manager::LoadPickupPlan(dataDir / Manager::PICKUPS_FILE, static_cast<int>(Config.Set->PowerUps.size()));
    if (!Pickups.Plan) {
        std::fprintf(stderr, "valdrin: %s\n", Pickups.Error.c_str());
        return 3;
    }
    Manager::UsePickupPlan(&*Pickups.Plan);
    Fight = Data::LoadFightTunables(dataDir / Data::FIGHT_FILE);
    if (!Fight.Tunables) {
        std::fprintf(stderr, "valdrin: %s\n", Fight.Error.c_str());
        return 3;
    }
    Data::UseFightTunables(&*Fight.Tunables);

    if (!o.TracePath.empty() && !Engine::Trace::Open(o.TracePath)) {
        std::fprintf(stderr, "valdrin: cannot write the trace file %s\n", o.TracePath.c_str());
        return 2;
    }

    // Tools (headless, shot, sim) never touch the player's own save unless --save-dir names one:
    // VALDRIN_SAVE_DIR, exported for the game, is the player's save too. A replay starts from the
    // save it recorded and leaves every save on disk alone.
    const bool inMemory = !o.ReplayPath.empty() || (o.RunMode != Mode::Window && o.SaveDir.empty());
    // Asked only when needed: the platform's answer creates the folder.
    const std::filesystem::path saveDir = inMemory            ? std::filesystem::path()
                                          : o.SaveDir.empty() ? Engine::SaveStore::DefaultDir()
                                                              : std::filesystem::path(o.SaveDir);
    std::string why;
    Store = inMemory ? Engine::SaveStore::OpenInMemory() : Engine::SaveStore::Open(saveDir, why);
    if (!Store) {
        const std::string text = "cannot open the save in " + saveDir.string() + ": " + why;
        std::fprintf(stderr, "valdrin: %s\n", text.c_str());
        // A player who started the game from an icon sees no stderr: the window's notice says it.
        if (o.RunMode == Mode::Window)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Valdrin", ("Valdrin " + text + ".").c_str(), nullptr);
        return 1;
    }
    if (!o.ReplayPath.empty() && !RestoreSave(*Store, Replay->Header()["save"])) {
        std::fprintf(stderr, "valdrin: %s: the recorded save is malformed\n", o.ReplayPath.c_str());
        return 2;
    }
    if (!Store->RecoveryNotice().empty()) {
        std::fprintf(stderr, "valdrin: %s\n", Store->RecoveryNotice().c_str());
        Manager::InformManager::Post(Utilities::InformType::Alert, Store->RecoveryNotice());
    }
    Store->SetWriteListener([](const std::string& key) {
        if (Engine::Trace::On()) Engine::Trace::Emit("save", {{"key", key}});
        Host::KeepSaves();
    });
    Store->SetFailureListener([this](const std::string& reason) {
        if (_toldUnsaved) return;
        _toldUnsaved = true;
        const std::string text = "Progress cannot be saved: " + reason + ".";
        std::fprintf(stderr, "valdrin: %s\n", text.c_str());
        Manager::InformManager::Post(Utilities::InformType::Alert, text);
    });
    Utilities::GameSaver::Use(Store.get());
    // A set clock runs on from the given moment: with the machine's time in the window, with the
    // frames elsewhere.
    if (!o.Clock.empty()) {
        const bool window = o.RunMode == Mode::Window;
        Clock = std::make_unique<Engine::SetWallClock>(*Engine::WallTime::ParseIso(o.Clock), window);
        Engine::WallClock::Use(Clock.get());
        if (!window) g_frameClock = {Clock.get(), Clock->Now(), 0};
    }
    // The analytics log lives beside the save; a tool without a save folder stays offline.
    if (!inMemory) {
        Analytics = std::make_unique<Engine::LocalAnalytics>(saveDir);
        Analytics->SetWriteListener(Host::KeepSaves);
        Engine::Analytics::Use(Analytics.get());
    }

    Engine::Screen::Width = o.Width;
    Engine::Screen::Height = o.Height;
    Engine::Pointer::Shared().Reset();
    if (o.RunMode == Mode::Window && !Host.Open(o)) return 1;
    // The house adverts: seen working on this machine, nothing sent anywhere.
    Ads = std::make_unique<Engine::HouseAds>();
    Engine::Ads::Use(Ads.get());
    Network = std::make_unique<Engine::LocalNetwork>(o.Offline);
    Engine::Network::Use(Network.get());
    if (!o.RecordPath.empty()) {
        nlohmann::json header = {{"record", 1},
                                 {"seed", seed},
                                 {"size", {Host.Target->Width(), Host.Target->Height()}},
                                 {"scene", o.Scene},
                                 {"weapon", o.Weapon},
                                 {"weapon_level", o.WeaponLevel},
                                 {"save", SnapshotSave(*Store)}};
        Recorder = SessionRecorder::Open(o.RecordPath, header);
        if (!Recorder) {
            std::fprintf(stderr, "valdrin: cannot write the recording %s\n", o.RecordPath.c_str());
            return 2;
        }
    }

    World = std::make_unique<Engine::World>();
    Physics = std::make_unique<Engine::PhysicsWorld>();
    Engine::World& world = *World;
    world.SetFixedStepper(Physics.get());
    world.SetInputPoller(&Engine::Pointer::Shared());
    // The command line takes the bot only where it can fight: sim, shot and, asked, a window.
    Content::SceneOptions scenes{.BotPlayer = o.Bot};
    if (o.SkilledBot) {
        Control::SkilledBotSettings skill;
        skill.AimNoise = o.AimNoise.value_or(skill.AimNoise);
        skill.PowerNoise = o.PowerNoise.value_or(skill.PowerNoise);
        skill.Think = o.Think.value_or(skill.Think);
        scenes.SkilledBot = skill;
    }
    Content::RegisterScenes(world, &*Config.Set, scenes);
    if (o.RunMode == Mode::Sim || o.Level)
        Utilities::GameSaver::SetInt(Utilities::GameKey::KEY_LEVEL, o.Level.value_or(0));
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
    switch (o.RunMode) {
    case Mode::Headless: return RunHeadless(world, o, Replay);
    case Mode::Shot: return RunShot(world, o, Replay);
    case Mode::Sim: return RunSim(world, o);
    case Mode::Window:
        Loop = std::make_unique<WindowLoop>(world, *Host.Target, Replay, Recorder.get());
        return std::nullopt;
    case Mode::Balance:
    case Mode::Icon: break; // handled before any session exists
    }
    return 0;
}

int Session::End(int code) {
    if (_ended) return code;
    _ended = true;
    Loop.reset();
    if (World && !World->QuitRequested()) World->Quit();
    Physics.reset();
    World.reset();
    Engine::Analytics::Use(nullptr);
    Engine::Ads::Use(nullptr);
    Engine::Network::Use(nullptr);
    Utilities::GameSaver::Use(nullptr);
    Engine::WallClock::Use(nullptr);
    g_frameClock = {};
    Content::UseLayouts(nullptr);
    Data::UseOffers(nullptr);
    Content::UsePoolPrewarm(nullptr);
    Manager::UsePickupPlan(nullptr);
    Data::UseFightTunables(nullptr);
    Content::UseRewardConfig(nullptr);
    Engine::Trace::Close();
    if (Store && !Store->Flush() && Opts.RunMode != Mode::Window) {
        std::fprintf(stderr, "valdrin: some progress could not be saved: %s\n", Store->SaveProblem().c_str());
        if (code == 0) code = 1;
    }
    return code;
}

} // namespace

int Run(const Options& given) {
    // A balance run only starts sims: each child loads the data and plays for itself.
    if (given.RunMode == Mode::Balance) return RunBalance(given);
    if (given.RunMode == Mode::Icon) return RunIcon(given);
    // sim --seeds: each seed's run in turn, each on a fresh save of its own, as separate sims would.
    if (given.RunMode == Mode::Sim && given.LastSeed > 0) {
        for (int seed = given.FirstSeed; seed <= given.LastSeed; ++seed) {
            Options one = given;
            one.Seed = static_cast<uint64_t>(seed);
            one.FirstSeed = one.LastSeed = 0;
            if (const int code = Run(one); code != 0) return code;
        }
        return 0;
    }
    auto session = std::make_unique<Session>();
    if (std::optional<int> code = session->Start(given)) return session->End(*code);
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
    return session->End(0);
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
