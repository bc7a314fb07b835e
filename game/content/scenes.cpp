/*
 * Registers the main menu and the gameplay scene as functions that fill an empty world. Both place
 * the same managers and backdrop first; the menu then adds a pool manager and the home screen,
 * while gameplay adds the arena. PlaceManagers returns the factory it has just filled with effects
 * and projectiles, and PlaceArena prewarms its pools from that factory, so the order of these
 * calls matters. SceneOptions chooses the kind of player and whether the fight is a practice range
 * or a level with its HUD.
 */
#include "game/content/scenes.hpp"

#include "game/progression/weapon_data_handler.hpp"
#include "game/screens/level_flow.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/pool/pool_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/combat/enemy_equipment.hpp"
#include "game/combat/factory.hpp"
#include "game/combat/player_equipment.hpp"
#include "game/content/arena.hpp"
#include "game/content/arena_pieces.hpp"
#include "game/content/backgrounds.hpp"
#include "game/content/effect_templates.hpp"
#include "game/content/enemy_templates.hpp"
#include "game/content/feedback_templates.hpp"
#include "game/content/fighter_templates.hpp"
#include "game/content/gameplay_hud_layout.hpp"
#include "game/content/gear_templates.hpp"
#include "game/content/home_screen_layout.hpp"
#include "game/content/house_ad_layout.hpp"
#include "game/content/ground_view.hpp"
#include "game/content/layers.hpp"
#include "game/content/pickup_templates.hpp"
#include "game/content/pool_prewarm.hpp"
#include "game/content/practice_dummy.hpp"
#include "game/content/projectile_templates.hpp"
#include "game/content/screen_sizing.hpp"
#include "game/feedback/background_change.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/feedback/inform_manager.hpp"
#include "game/feedback/ratio_checker.hpp"
#include "game/feedback/scene_fader.hpp"
#include "game/feedback/sound_manager.hpp"
#include "game/feedback/vibrate_manager.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/game_data.hpp"
#include "game/level/enemy_manager.hpp"
#include "game/level/pickup_placer.hpp"
#include "game/progression/game_init.hpp"
#include "game/progression/weapon_data_handler.hpp"
#include "game/progression/power_up_data.hpp"
#include "game/services/ads_manager.hpp"
#include "game/services/init_daily_rewards.hpp"
#include "game/services/init_facebook.hpp"
#include "game/services/init_firebase.hpp"
#include "game/services/init_notification.hpp"

namespace Valdrin::Content {

using Engine::World;
namespace GameConst = Utilities::GameConst;

namespace {

// Every scene places the managers, start-up first: a scene loaded later finds the first copies
// alive and its own copies remove themselves.
Manager::Factory& PlaceManagers(World& w, const Data::SerializableSet* set) {
    // GameInit receives the data set as a plain pointer and comes first, ahead of the managers
    // that follow.
    w.CreateObject("GameInit")->AddComponent<Manager::GameInit>()->set = set;
    w.CreateObject("GameData")->AddComponent<Manager::GameData>();
    w.CreateObject("WeaponDataHandler")->AddComponent<Manager::WeaponDataHandler>();
    w.CreateObject("PowerUpData")->AddComponent<Data::PowerUpData>();
    // The three service components share this one object, so they live and go together.
    Engine::SceneObject* sdk = w.CreateObject("InitFirebase");
    sdk->AddComponent<ThirdSDK::InitFirebase>();
    sdk->AddComponent<ThirdSDK::InitFacebook>();
    sdk->AddComponent<ThirdSDK::AdsManager>();
    BuildHouseAdOverlay(w);

    Engine::SceneObject* camera = w.CreateObject("MainCamera");
    camera->SetTag("MainCamera");
    // An orthographic size is half the visible height: a field 20 units high needs a size of 10 to
    // fill the view.
    camera->AddComponent<Engine::Camera>()->OrthographicSize = Arena::FIELD_HEIGHT / 2;
    camera->AddComponent<Utilities::CameraAdjustment>();
    auto* scaler = camera->AddComponent<Engine::CanvasScaler>();
    ApplyScreenSizing(*scaler);
    // The checker works on the scaler created just above, so the scaler has to exist and be sized
    // first.
    camera->AddComponent<Utilities::RatioChecker>()->scaler = scaler;

    Engine::SceneObject* fader = w.CreateObject("SceneFader");
    // The cover is a child of the fader's object, so it goes wherever the fader goes.
    auto* cover = w.CreateObject("Cover", fader)->AddComponent<Utilities::FadeCover>();
    fader->AddComponent<Utilities::SceneFader>()->_fader = cover;

    w.CreateObject("SoundManager")->AddComponent<Manager::SoundManager>();
    w.CreateObject("VibrateManager")->AddComponent<Manager::VibrateManager>();
    auto* factory = w.CreateObject("Factory")->AddComponent<Manager::Factory>();
    // The factory is filled before it is returned, because prewarming reads its templates.
    AuthorEffects(*factory);
    AuthorProjectiles(factory->enemyWeaponData);
    AuthorInforms(*w.CreateObject("InformManager")->AddComponent<Manager::InformManager>());
    w.CreateObject("InitNotification")->AddComponent<ThirdSDK::InitNotification>();
    w.CreateObject("InitDailyRewards")->AddComponent<ThirdSDK::InitDailyRewards>();
    w.CreateObject("EnemyEquipment")->AddComponent<Manager::EnemyEquipment>()->data = GearTemplates();

    // The list is filled before the manager gets it. The bounds set below span 24 units by 18, so
    // six columns by three rows come to cells of 4 by 6.
    auto* director = w.CreateObject("EnemyManager")->AddComponent<Manager::EnemyManager>();
    auto enemies = std::make_shared<Data::Scriptable::EnemyListData>();
    FillEnemyList(*enemies);
    director->EnemyPrefabs = enemies;
    // Six columns by three rows on the right half, clear of the player's line of fire; the rows
    // stand at the ground line and on two tiers of pillars above it.
    director->boundInitEnemy = {4, Arena::GROUND_Y + 2 - 6, 28, Arena::GROUND_Y + 2 + 12};
    // Refers to the factory made for this scene. The gameplay scene uses it straight away to
    // prewarm; the menu ignores it.
    return *factory;
}

// The fight: pools (prewarmed from the scene's own copy of the factory's templates), bounds,
// the player on its stone on the left, a practice target on the right.
void PlaceArena(World& w, const SceneOptions& options, const Manager::Factory& factory) {
    // Without a current physics world the layer rules are skipped and the rest of the arena is
    // still built.
    if (Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current()) Layers::Apply(*physics);
    // Comes before the player is instantiated, so the pools are ready by the time a fighter needs
    // its gear.
    PrewarmFightPools(Engine::PoolManager::Create(w), factory, PoolPrewarm());
    PlaceArenaBounds(w);

    // Two units above the ground line, the same height the practice target gets, so the two face
    // each other on a level.
    const Engine::Vec2 playerSpot{-24, Arena::GROUND_Y + 2};
    Engine::SceneObject* spawnPoint = w.CreateObject("SpawnPoint");
    spawnPoint->GetTransform().SetPosition(playerSpot);
    auto* spawner = w.CreateObject("Spawner")->AddComponent<Role::Spawner>();
    // The level flow goes with the spawner: every fight has one, with its HUD or without.
    spawner->Object().AddComponent<UI::LevelFlow>();
    // A skilled bot wins over the plain bot when both are asked for; with neither, the normal
    // player is used.
    const Engine::Template player = options.SkilledBot ? SkilledBotPlayerTemplate(*options.SkilledBot)
                                    : options.BotPlayer ? BotPlayerTemplate()
                                                        : PlayerTemplate();
    // The spawner keeps the same template and spot that the first player is made from below, so a
    // player it makes matches the first.
    spawner->_playerPrefab = player;
    spawner->_spawnerTransform = spawnPoint;
    // The practice range has no level to start, so the spawner is told not to begin one.
    spawner->StartsLevel = !options.PracticeRange;
    w.Instantiate(player, playerSpot);
    PlaceGoldTransfer(w);
    PlacePowerUpTransfer(w);
    w.CreateObject("PickupPlacer")->AddComponent<Manager::PickupPlacer>()->HealingPrefab = HealingPickupTemplate();
    PlaceHeadshotCombo(w);

    // The range gets a keeper for its dummy in place of the HUD; the spawner and its level flow
    // are there in both cases.
    if (options.PracticeRange) {
        auto* keeper = w.CreateObject("PracticeRange")->AddComponent<DummyKeeper>();
        keeper->Dummy = DummyTemplate();
        keeper->Spot = {22, Arena::GROUND_Y + 2};
    } else {
        BuildGameplayHud(w);
    }
}

void PlaceBackdrop(World& w) {
    Engine::SceneObject* background = w.CreateObject("Background");
    auto* view = background->AddComponent<Misc::BackgroundView>();
    // Far below the ground's -10, so the picture is drawn behind the ground. Both take their
    // ground line from the arena and meet at the same height.
    view->SortingOrder = -100;
    view->GroundY = Arena::GROUND_Y;
    // Takes the first picture as the starting one, so the list of backgrounds must not be empty.
    view->SetPicture(Backgrounds().front());
    auto* change = background->AddComponent<Misc::BackgroundChange>();
    change->render = view;
    change->listBackground = Backgrounds();

    auto* ground = w.CreateObject("Ground")->AddComponent<GroundView>();
    ground->SortingOrder = -10;
    ground->GroundY = Arena::GROUND_Y;
}

} // namespace

// Nothing is built here: the functions run when a scene is loaded, possibly many times. They copy
// the options but hold only the pointer to the data set, so the set must outlive the registered
// scenes.
void RegisterScenes(World& world, const Data::SerializableSet* set, SceneOptions options) {
    world.RegisterScene(GameConst::MAIN_MENU_SCENE, [set](World& w) {
        PlaceManagers(w, set);
        PlaceBackdrop(w);
        // The home figure's helmet and shield come from the weapon pool, as in the fight.
        Engine::PoolManager::Create(w);
        BuildHomeScreen(w);
    });
    world.RegisterScene(GameConst::GAMEPLAY_SCENE, [set, options](World& w) {
        Manager::Factory& factory = PlaceManagers(w, set);
        PlaceBackdrop(w);
        PlaceArena(w, options, factory);
    });
}

} // namespace Valdrin::Content
