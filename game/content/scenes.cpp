#include "game/content/scenes.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "game/content/arena.hpp"
#include "game/content/backgrounds.hpp"
#include "game/content/ground_view.hpp"
#include "game/feedback/background_change.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/feedback/ratio_checker.hpp"
#include "game/feedback/scene_fader.hpp"
#include "game/foundation/game_const.hpp"
#include "game/foundation/game_data.hpp"
#include "game/foundation/game_init.hpp"
#include "game/screens/title_card.hpp"

namespace Valdrin::Content {

using Engine::World;
using Utilities::GameConst;

namespace {

// Every scene places the managers, start-up first: a scene loaded later finds the first copies
// alive and its own copies remove themselves.
void PlaceManagers(World& w, const Data::SerializableSet* set) {
    w.CreateObject("GameInit")->AddComponent<Manager::GameInit>()->set = set;
    w.CreateObject("GameData")->AddComponent<Manager::GameData>();

    Engine::SceneObject* camera = w.CreateObject("MainCamera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Engine::Camera>()->OrthographicSize = Arena::FIELD_HEIGHT / 2;
    camera->AddComponent<Utilities::CameraAdjustment>();
    auto* scaler = camera->AddComponent<Engine::CanvasScaler>();
    camera->AddComponent<Utilities::RatioChecker>()->scaler = scaler;

    Engine::SceneObject* fader = w.CreateObject("SceneFader");
    auto* cover = w.CreateObject("Cover", fader)->AddComponent<Utilities::FadeCover>();
    fader->AddComponent<Utilities::SceneFader>()->_fader = cover;
}

void PlaceBackdrop(World& w) {
    Engine::SceneObject* background = w.CreateObject("Background");
    auto* view = background->AddComponent<Misc::BackgroundView>();
    view->SortingOrder = -100;
    view->GroundY = Arena::GROUND_Y;
    view->SetPicture(Backgrounds().front());
    auto* change = background->AddComponent<Misc::BackgroundChange>();
    change->render = view;
    change->listBackground = Backgrounds();

    auto* ground = w.CreateObject("Ground")->AddComponent<GroundView>();
    ground->SortingOrder = -10;
    ground->GroundY = Arena::GROUND_Y;
}

} // namespace

void RegisterScenes(World& world, const Data::SerializableSet* set) {
    world.RegisterScene(GameConst::MAIN_MENU_SCENE, [set](World& w) {
        PlaceManagers(w, set);
        PlaceBackdrop(w);
        w.CreateObject("Title")->AddComponent<UI::TitleCard>();
    });
    world.RegisterScene(GameConst::GAMEPLAY_SCENE, [set](World& w) {
        PlaceManagers(w, set);
        PlaceBackdrop(w);
    });
}

} // namespace Valdrin::Content
