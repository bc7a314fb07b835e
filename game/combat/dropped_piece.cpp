/*
 * Turns an object that was being held into a loose falling prop. Drop gathers the drawn shapes
 * under the piece, measures them in the piece's own frame, detaches it, and gives it a landing box
 * and a moving body. It then adds this component and starts a tween that fades the shapes and
 * destroys the piece at the end. OnLateFrame can end the piece sooner, once its position is
 * outside the arena.
 */
#include "game/combat/dropped_piece.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/shape_renderer.hpp"
#include "game/combat/arena_bounds.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace Valdrin::Role {

namespace {

// Starts inside out, with Low at the largest float and High at the lowest, so the first Add sets
// both corners. If nothing is added, Low.x stays above High.x, which is what Empty tests.
struct Extent {
    Engine::Vec2 Low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Engine::Vec2 High{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    void Add(Engine::Vec2 p) {
        Low = {std::min(Low.x, p.x), std::min(Low.y, p.y)};
        High = {std::max(High.x, p.x), std::max(High.y, p.y)};
    }
    bool Empty() const { return Low.x > High.x; }
};

// The pieces' shapes in the frame of `piece`: where its landing box goes.
Extent PictureExtent(Engine::SceneObject& piece, const std::vector<Engine::ShapeRenderer*>& shapes) {
    Extent e;
    const Engine::Transform& frame = piece.GetTransform();
    for (const Engine::ShapeRenderer* s : shapes) {
        const Engine::Transform& t = s->GetTransform();
        // Goes from shape space through the world into the piece's frame, and pads only there. A
        // circle of radius 0.5 centred on the piece's origin therefore covers -0.5 to 0.5 on both
        // axes.
        auto add = [&](Engine::Vec2 local, float pad) {
            const Engine::Vec2 p = frame.InverseTransformPoint(t.TransformPoint(local + s->Offset));
            e.Add(p - Engine::Vec2{pad, pad});
            e.Add(p + Engine::Vec2{pad, pad});
        };
        switch (s->Kind) {
        case Engine::ShapeKind::Circle: add({}, s->Radius); break;
        case Engine::ShapeKind::Box: add(s->Size * -0.5f, 0), add(s->Size * 0.5f, 0); break;
        case Engine::ShapeKind::Capsule: add(s->PointA, s->Radius), add(s->PointB, s->Radius); break;
        case Engine::ShapeKind::Polygon:
            for (Engine::Vec2 p : s->Points) add(p, 0);
            break;
        }
    }
    return e;
}

} // namespace

void DroppedPiece::Drop(Engine::SceneObject& piece, Engine::Vec2 velocity, float lifetime) {
    Engine::World& world = piece.GetWorld();
    std::vector<Engine::ShapeRenderer*> shapes;
    piece.GetComponentsInChildren(shapes);
    const Extent extent = PictureExtent(piece, shapes);
    piece.GetTransform().SetParent(nullptr);
    // With no shapes to measure, no landing box is made; the piece still falls and still fades.
    if (!extent.Empty()) {
        Engine::SceneObject* landing = world.CreateObject("Landing", &piece);
        const Engine::Vec2 size = extent.High - extent.Low;
        // Only the size is widened, not the centre: corners (0, -0.02) and (2, 0.02) give a box 2
        // by 0.12 at offset (1, 0).
        landing->AddComponent<Engine::BoxCollider>(
            Engine::Vec2{std::max(size.x, THINNEST), std::max(size.y, THINNEST)},
            Engine::ColliderDef{.Offset = (extent.Low + extent.High) * 0.5f, .Friction = 0.8f});
    }
    if (auto* body = piece.GetComponent<Engine::RigidBody>()) {
        // A body without density has no mass, and Box2D gives gravity nothing to pull on.
        body->SetMass(MASS);
        body->SetType(Engine::BodyType::Dynamic);
        body->SetVelocity(velocity);
    }
    piece.AddComponent<DroppedPiece>();

    std::vector<float> opacity;
    // The fade scales these starting values instead of replacing them, so a shape drawn at 0.4 is
    // at 0.2 halfway through and does not jump to full opacity first.
    for (const Engine::ShapeRenderer* s : shapes) opacity.push_back(s->Opacity);
    auto art = std::make_shared<std::vector<Engine::Ref<Engine::ShapeRenderer>>>(shapes.begin(), shapes.end());
    Engine::SceneObject* p = &piece;
    // The fade fills the last second: a lifetime of 5 waits 4 and fades for 1. A lifetime under
    // FADE_SECONDS has its delay held at 0 and still gets the whole fade, so 0.5 lasts 1 second.
    world.GetTweens()
        .Value(1, 0, FADE_SECONDS,
               [art, opacity](float a) {
                   for (size_t i = 0; i < art->size(); ++i)
                       if (Engine::ShapeRenderer* s = (*art)[i].Get()) s->Opacity = opacity[i] * a;
               },
               p)
        .SetDelay(std::max(0.0f, lifetime - FADE_SECONDS))
        .SetEase(Engine::Ease::Linear)
        .OnComplete([p, &world] { world.Destroy(p); });
}

void DroppedPiece::OnLateFrame() {
    if (Misc::DeadZone::LeftTheArena(GetTransform().Position())) GetWorld().Destroy(&Object());
}

} // namespace Valdrin::Role
