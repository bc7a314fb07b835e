#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/color.hpp"

#include <vector>

namespace Engine {
class SceneObject;
}
namespace Valdrin::Role {
class CharacterPart;
}

namespace Valdrin::Content {

// The colours and build of one fighter.
struct FighterStyle {
    Engine::Color Skin;
    Engine::Color Cloth;
    Engine::Color ClothDark;
    Engine::Color Trim;
    Engine::Color Hair;
    Engine::Color Outline;
    float Facing = 1;  // +1 looks right (the player), -1 left (the enemies)
    float Scale = 1;   // bosses are bigger
};

// The parts of a built rag-doll, for the templates to wire into their components.
struct FighterRig {
    Engine::SceneObject* Torso = nullptr;
    Engine::SceneObject* Head = nullptr;
    Engine::SceneObject* Shoulder = nullptr; // turned by aiming, not by the animation
    Engine::SceneObject* ArmFront = nullptr;
    Engine::SceneObject* Hand = nullptr;     // the launch point: weapons leave from here
    Engine::SceneObject* HelmetHolder = nullptr;
    Engine::SceneObject* ShieldHolder = nullptr;
    std::vector<Role::CharacterPart*> Parts;
    Role::CharacterPart* HeadPart = nullptr;
};

// Builds a jointed rag-doll standing with its feet at the root's origin. Alive, every part is a
// kinematic trigger moved by the animation; the fighter's death turns them dynamic and solid.
FighterRig BuildFighter(Engine::SceneObject& root, const FighterStyle& style);

} // namespace Valdrin::Content
