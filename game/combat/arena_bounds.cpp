#include "game/combat/arena_bounds.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/pool/pool.hpp"
#include "engine/pool/pool_manager.hpp"
#include "game/combat/factory.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/foundation/game_const.hpp"

namespace Valdrin::Misc {

using Utilities::GameConst;
using Utilities::WallDirection;

void Wall::OnFirstFrame() {
    auto* box = GetComponent<Engine::BoxCollider>();
    Engine::Vec2 size = box ? box->Size() : Engine::Vec2{1, 1};
    Engine::Vec2 p = GetTransform().Position();
    const float w = Utilities::CameraAdjustment::TrueWidth(), h = Utilities::CameraAdjustment::TrueHeight();
    switch (direction) {
    case WallDirection::Top: p.y = h / 2 + size.y / 2; break;
    case WallDirection::Left: p.x = -w / 2 - size.x / 2; break;
    case WallDirection::Right: p.x = w / 2 + size.x / 2; break;
    case WallDirection::Bottom: p.y = -h / 2 - size.y / 2; break;
    }
    GetTransform().SetPosition(p);
}

void DeadZone::OnTriggerEnter(const Engine::Contact& contact) {
    if (!contact.Other) return;
    // The collider may sit on a child of the pooled object: return the object that owns the body.
    Engine::SceneObject* o = &contact.Other->Object();
    if (auto* body = contact.Other->AttachedBody()) o = &body->Object();
    if (o->CompareTag(GameConst::WEAPON_TAG) || contact.Other->Object().CompareTag(GameConst::WEAPON_TAG)) {
        Engine::PoolManager* pools = Engine::PoolManager::Current();
        Engine::Pool* pool = pools ? pools->Find(GameConst::WEAPON_POOL) : nullptr;
        if (pool && pool->IsSpawned(o)) pool->Despawn(o);
    } else if (o->CompareTag(GameConst::SHIELD_TAG) || o->CompareTag(GameConst::HELMET_TAG) ||
               contact.Other->Object().CompareTag(GameConst::SHIELD_TAG) ||
               contact.Other->Object().CompareTag(GameConst::HELMET_TAG)) {
        Manager::Factory::Instance().DestroyItem(o, GameConst::WEAPON_POOL);
    }
}

} // namespace Valdrin::Misc
