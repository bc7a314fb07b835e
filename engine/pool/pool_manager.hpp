#pragma once

#include "engine/core/component.hpp"
#include "engine/pool/pool.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class World;

// The named pools of one scene, on the scene's "Pools" object.
//
// It also takes pooled objects back when something they hang on is destroyed: a spear stuck in
// a fighter, a helmet worn by one, go back to their pools instead of dying with it. Destroying
// the manager's own object (a scene unload) is the exception: then its pools and every waiting
// instance go too, and members still out in the scene die with whatever holds them.
class PoolManager : public Component {
public:
    static constexpr std::string_view OBJECT_NAME = "Pools";

    PoolManager() = default;
    ~PoolManager() override;

    // The live manager of the running scene, or null.
    static PoolManager* Current();
    // Places a manager on a new object named "Pools".
    static PoolManager& Create(World& world);

    // The pool of that name, created on first use. The reference lasts as long as the manager.
    Pool& Get(std::string_view name);
    // Null when no pool of that name was used yet.
    Pool* Find(std::string_view name) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static bool TakeBack(SceneObject& descendant);

    std::map<std::string, std::unique_ptr<Pool>, std::less<>> _pools;
};

} // namespace Engine
