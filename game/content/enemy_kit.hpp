#pragma once

#include "engine/core/world.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/enemy_role.hpp"
#include "game/content/fighter_rig.hpp"
#include "game/foundation/enums.hpp"

#include <memory>

namespace Engine {
class Animator;
struct AnimatorController;
} // namespace Engine

namespace Valdrin::Content {

// What every enemy template is built from: the outline colour, shapes, the stone stand and the
// rag-doll with its health bar, animation and the parts the enemy base needs.
inline const Engine::Color ENEMY_OUTLINE{40, 32, 40};

Engine::ShapeRenderer* Shape(Engine::SceneObject& o, Engine::ShapeKind kind, int order, Engine::Color fill,
                             float outline = 0.05f);
FighterStyle Style(const char* skin, const char* cloth, const char* dark, const char* trim, const char* hair,
                   float scale);

// The rag-doll, stand, health bar and animation of an enemy, before its role is added.
struct EnemyBody {
    Engine::SceneObject* Stand = nullptr;
    Engine::SceneObject* BarHolder = nullptr;
    Engine::BarRenderer* Bar = nullptr;
    Engine::Animator* Anim = nullptr;
};
EnemyBody BuildEnemyBody(Engine::SceneObject& root, bool boss,
                         std::shared_ptr<const Engine::AnimatorController> animations);
// Hands the body's parts to the role and puts the health bar on it.
void WireEnemy(Engine::SceneObject& root, Role::EnemyRole& role, const EnemyBody& body,
               const FighterRig& rig);

// The fighter of an enemy template, its role of kind R; the animations default to the
// fighters' idle, hit and cheer.
template <class R>
R* Enemy(Engine::SceneObject& root, const FighterStyle& style, int id, Utilities::CommonEnemyType type,
         bool boss, FighterRig& rig, std::shared_ptr<const Engine::AnimatorController> animations = nullptr) {
    rig = BuildFighter(root, style);
    EnemyBody body = BuildEnemyBody(root, boss, std::move(animations));
    auto* role = root.AddComponent<R>();
    role->id = id;
    role->type = type;
    role->IsBoss = boss;
    WireEnemy(root, *role, body, rig);
    return role;
}

// The kinds that come after the archer; a boss is the kind's template marked as a boss, bigger
// and in its own colours, reading the table row `id`.
Engine::Template CasterKind(const char* name, int id, bool boss, const FighterStyle& style, int weaponId);
Engine::Template BomberKind(const char* name, int id, bool boss, const FighterStyle& style, int weaponId);
Engine::Template WizardKind(const char* name, int id, bool boss, const FighterStyle& style, int weaponId);

} // namespace Valdrin::Content
