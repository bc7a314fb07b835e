/*
 * The non-template half of the singleton templates: each function reaches a World, either the
 * current one or the one a component belongs to, and does one lookup, creation or removal there.
 */
#include "game/foundation/singleton.hpp"

#include "engine/core/world.hpp"

namespace Valdrin::Utilities::Detail {

Engine::Component* FindInCurrentWorld(Engine::Component* (*get)(Engine::SceneObject&)) {
    for (auto& o : Engine::World::Current().Objects()) {
        // Destroyed objects can still be in the list, and returning one would make a dying copy
        // the instance.
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        if (Engine::Component* c = get(*o)) return c;
    }
    return nullptr;
}

Engine::SceneObject& CreateInCurrentWorld(const char* objectName) {
    return *Engine::World::Current().CreateObject(objectName);
}

void MarkPersistent(Engine::Component& self) { self.GetWorld().MarkPersistent(self.Object()); }

void DestroyObject(Engine::Component& self) { self.GetWorld().Destroy(&self.Object()); }

float GameTime(const Engine::Component& self) {
    return static_cast<float>(self.GetWorld().GetClock().GameTime());
}

void DestroyOthersWhere(Engine::Component& self, bool (*older)(Engine::SceneObject&, float), float time) {
    Engine::World& world = self.GetWorld();
    for (auto& o : world.Objects()) {
        // The caller itself is skipped whatever the predicate says. The loop goes on after
        // Destroy, so that call must not disturb the list being walked.
        if (o.get() == &self.Object() || o->IsDestroyed()) continue;
        if (older(*o, time)) world.Destroy(o.get());
    }
}

} // namespace Valdrin::Utilities::Detail
