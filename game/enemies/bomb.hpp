#pragma once

#include "engine/physics/physics_world.hpp"
#include "game/combat/base_weapon.hpp"
#include "game/progression/fight_tunables.hpp"

namespace Valdrin::Weapon {

// The bomber's bomb: bursts on the first thing it meets and hurts every fighter but its thrower
// within the blast, flinging loose bodies away. The protection bubble takes a blast whole; a
// thrower dead before the burst leaves a bomb that bursts harmlessly.
class BombWeapon : public BaseWeapon {
public:
    float BlastRadius = 2.5f;                            // m around the burst
    float BlastForce = Data::Fight().Enemies.BlastForce; // push on the parts of the fighters it reaches
    uint32_t BlastLayers = Engine::PhysicsWorld::ALL_LAYERS;

    // Bursts where it is: effect, sound, shake, and the blast when `harmful`; then back to its pool.
    void Explode(bool harmful);

protected:
    void OnCreate() override;
    void OnTriggerEnter(const Engine::Contact& contact) override;

private:
    void Blast(Engine::Vec2 centre);

    // Scratch of one blast, kept and sized when the bomb is made so that a blast allocates nothing.
    static constexpr size_t BLAST_RESERVE = 64;
    std::vector<Engine::Collider*> _reached;
    std::vector<Engine::Ref<Role::BaseRole>> _hurt;
};

} // namespace Valdrin::Weapon
