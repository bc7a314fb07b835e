#include "game/combat/arena_bounds.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/combat/character_part.hpp"
#include "game/combat/factory.hpp"
#include "game/foundation/game_names.hpp"
#include "game/foundation/play_field.hpp"

#include <vector>

namespace Valdrin::Misc {

namespace GameConst = Utilities::GameConst;
using Utilities::WallDirection;

void Wall::OnFirstFrame() {
    auto* box = GetComponent<Engine::BoxCollider>();
    Engine::Vec2 size = box ? box->Size() : Engine::Vec2{1, 1};
    Engine::Vec2 p = GetTransform().Position();
    const float w = Utilities::PlayField::VisibleWidth, h = Utilities::PlayField::VisibleHeight;
    switch (direction) {
    case WallDirection::Top: p.y = h / 2 + size.y / 2; break;
    case WallDirection::Left: p.x = -w / 2 - size.x / 2; break;
    case WallDirection::Right: p.x = w / 2 + size.x / 2; break;
    case WallDirection::Bottom: p.y = -h / 2 - size.y / 2; break;
    }
    GetTransform().SetPosition(p);
}

namespace {

enum class Loose { Nothing, Weapon, Gear };

// The storage of the list of weapons stuck in a lost object, kept between calls so a fight
// collects without allocating; moved out while in use in case despawning collects again.
thread_local std::vector<Weapon::BaseWeapon*> g_spare;

Loose KindOf(const Engine::SceneObject& o) {
    if (o.CompareTag(GameConst::WEAPON_TAG)) return Loose::Weapon;
    if (o.CompareTag(GameConst::SHIELD_TAG) || o.CompareTag(GameConst::HELMET_TAG)) return Loose::Gear;
    return Loose::Nothing;
}

void Take(Engine::SceneObject& o, Loose kind) {
    if (kind == Loose::Nothing) return;
    Engine::PoolManager* pools = Engine::PoolManager::Current();
    Engine::Pool* pool = pools ? pools->Find(GameConst::WEAPON_POOL) : nullptr;
    // Weapons stuck in it go back too: a pool parks what it takes back, stuck weapons and all,
    // and those would stay out of their pool for good.
    std::vector<Weapon::BaseWeapon*> stuck = std::move(g_spare);
    stuck.clear();
    o.GetComponentsInChildren(stuck);
    for (Weapon::BaseWeapon* w : stuck)
        if (&w->Object() != &o && pool && pool->IsSpawned(&w->Object())) pool->Despawn(&w->Object());
    g_spare = std::move(stuck);
    if (kind == Loose::Weapon) {
        if (pool && pool->IsSpawned(&o)) pool->Despawn(&o);
    } else {
        Manager::Factory::Instance().DestroyItem(&o, GameConst::WEAPON_POOL);
    }
}

} // namespace

bool DeadZone::LeftTheArena(Engine::Vec2 p) {
    const float w = Utilities::PlayField::VisibleWidth / 2 + LOST_MARGIN;
    const float h = Utilities::PlayField::VisibleHeight / 2 + LOST_MARGIN;
    return p.x < -w || p.x > w || p.y < -h || p.y > h;
}

void DeadZone::OnCreate() {
    // Room for the most a lost object can carry (a helmet or shield full of spears), made as the
    // level loads.
    g_spare.reserve(Role::CharacterPart::MOST_STUCK + 1);
}

void DeadZone::Collect(Engine::SceneObject& object) { Take(object, KindOf(object)); }

void DeadZone::OnTriggerEnter(const Engine::Contact& contact) {
    if (!contact.Other) return;
    // The collider may sit on a child of the pooled object: take the object that owns the body,
    // known by its own tag or by the collider's.
    Engine::SceneObject& hit = contact.Other->Object();
    Engine::SceneObject* o = &hit;
    if (auto* body = contact.Other->AttachedBody()) o = &body->Object();
    Loose kind = KindOf(*o);
    if (kind == Loose::Nothing) kind = KindOf(hit);
    Take(*o, kind);
}

} // namespace Valdrin::Misc
