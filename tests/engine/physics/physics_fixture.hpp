/*
 * Gives physics tests a scene world driven together with a physics world, plus helpers that create
 * objects and bodies and advance time. Step runs whole physics steps, while Frames runs at 60 Hz,
 * where some frames pass without a step. Two components can be added to objects: one records
 * contacts in a log for the test to read, the other moves its object every frame.
 */
#pragma once

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/hinge_joint.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PhysicsTesting {

using namespace Engine;

// Writes every contact callback of its object to a shared log as "object:kind:other".
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& log) : _log(log) {}

    // Runs for triggers and collisions alike, after the counter, LastEnter and the log are
    // updated.
    std::function<void(const Contact&)> OnEnter;
    Contact LastEnter;
    int Enters = 0;
    int Exits = 0;
    int Collisions = 0;

protected:
    void OnTriggerEnter(const Contact& c) override {
        ++Enters;
        LastEnter = c;
        Write("enter", c);
        if (OnEnter) OnEnter(c);
    }
    void OnTriggerExit(const Contact& c) override {
        ++Exits;
        Write("exit", c);
    }
    void OnCollisionEnter(const Contact& c) override {
        ++Collisions;
        LastEnter = c;
        Write("collide", c);
        if (OnEnter) OnEnter(c);
    }

private:
    void Write(const char* kind, const Contact& c) {
        _log.push_back(Object().Name() + ":" + kind + ":" + c.Other->Object().Name());
    }
    // Held by reference, so the vector must outlive every callback.
    std::vector<std::string>& _log;
};

// Moves its object by a fixed amount every frame, the way an animation drives a living part.
class Mover : public Component {
public:
    explicit Mover(Vec2 perFrame, float turnPerFrame = 0) : _perFrame(perFrame), _turn(turnPerFrame) {}

protected:
    void OnFrame() override {
        Transform& t = GetTransform();
        t.SetPosition(t.Position() + _perFrame);
        t.SetRotation(t.Rotation() + _turn);
    }

private:
    // Per frame, not per second: under Step a frame lasts 0.02 s, so 0.05 here is 2.5 m/s.
    Vec2 _perFrame;
    float _turn;
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    PhysicsFixture() { world.SetFixedStepper(&physics); }

    // One frame of exactly one physics step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            world.Frame(Clock::FIXED_STEP);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(FRAME);
    }

    SceneObject* Make(const std::string& name, Vec2 position = {}, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent);
        // Set in world space after parenting: an arm at y 4.1 under a torso at 5 gets local y
        // -0.9.
        o->GetTransform().SetPosition(position);
        return o;
    }

    RigidBody* Body(SceneObject* o, RigidBodyDef def = {}) { return o->AddComponent<RigidBody>(def); }

    World world;
    PhysicsWorld physics;
    std::vector<std::string> log;
};

} // namespace PhysicsTesting
