/*
 * Checks what a player sees when a blow lands: the flash, the damage tag, the health left and the
 * camera shake on a death, and also that arrows are thick enough to see. Damage is dealt directly
 * through TakeDamage with no attacker, and the results are read from the live scene objects.
 */
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/shape_renderer.hpp"
#include "engine/render/world_text.hpp"
#include "game/combat/player_role.hpp"
#include "game/content/projectile_templates.hpp"
#include "game/feedback/camera_adjustment.hpp"
#include "game/feedback/hit_feedback.hpp"
#include "tests/support/arena_fixture.hpp"

#include <string>
#include <vector>

using Engine::ShapeRenderer;
using Engine::WorldText;

namespace {

class HitFeedbackTest : public Valdrin::Testing::ArenaTest {
protected:
    // The texts of the live value tags of this name.
    std::vector<std::string> Tags(const std::string& name) {
        std::vector<std::string> texts;
        // Destroyed and hidden objects can still be in the world's list, so both are passed over.
        for (auto& o : _world->Objects())
            if (!o->IsDestroyed() && o->ActiveInHierarchy() && o->Name() == name)
                if (auto* t = o->GetComponent<WorldText>()) texts.push_back(t->Text);
        return texts;
    }
    float Flash(Engine::SceneObject& fighter) {
        std::vector<ShapeRenderer*> shapes;
        fighter.GetComponentsInChildren(shapes);
        // The strongest flash among all shapes below the fighter; 0 means that none of them
        // flashes.
        float most = 0;
        for (auto* s : shapes)
            most = std::max(most, s->FlashAmount);
        return most;
    }
};

} // namespace

TEST_F(HitFeedbackTest, APlayerHitFlashesShowsItsDamageAndTheHealthLeft) {
    Valdrin::Role::PlayerRole* player = ThePlayer();
    ASSERT_TRUE(player);
    auto* feedback = player->GetComponent<Valdrin::Feedback::HitFeedback>();
    ASSERT_TRUE(feedback && feedback->HpText);
    EXPECT_EQ(feedback->HpText->Text, "100");

    player->TakeDamage(nullptr, 12, 1);
    EXPECT_EQ(Tags("PlayerDamageTag"), (std::vector<std::string>{"-12"}));
    EXPECT_EQ(feedback->HpText->Text, "88");
    // No frame has run since the hit, so the flash must start within TakeDamage itself.
    EXPECT_GT(Flash(player->Object()), 0.5f);
    // The stand is checked apart from the fighter and must stay unlit.
    EXPECT_EQ(Flash(*player->stand), 0);
    Frames(3);
    const float fading = Flash(player->Object());
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, feedback->FlashPeak);
    // 23 frames after the hit, about 0.38 s, the flash must be wholly gone.
    Frames(20);
    EXPECT_EQ(Flash(player->Object()), 0);

    // An enemy's hits are numbered too, in their own colour, and never flash.
    Valdrin::Role::BaseRole* dummy = TheDummy();
    ASSERT_TRUE(dummy);
    // The last argument multiplies the damage: 7 * 2 is shown as "-14".
    dummy->TakeDamage(nullptr, 7, 2);
    EXPECT_EQ(Tags("DamageTag"), (std::vector<std::string>{"-14"}));
    EXPECT_EQ(Flash(dummy->Object()), 0);
}

TEST_F(HitFeedbackTest, ADeathShakesTheCamera) {
    Engine::Transform& cam = Valdrin::Utilities::CameraAdjustment::Instance().Cam()->GetTransform();
    const Engine::Vec2 rest = cam.Position();
    // Shows that the camera is still before the death, so later movement comes from the shake.
    Frames(3);
    ASSERT_EQ(cam.Position().x, rest.x);
    ThePlayer()->TakeDamage(nullptr, 1000000, 1);
    float moved = 0;
    for (int f = 0; f < 6; ++f) {
        Frames(1);
        // A shake swings back through its rest point, so the largest offset over the six frames
        // counts, not the last.
        moved = std::max(moved, std::abs(cam.Position().x - rest.x) + std::abs(cam.Position().y - rest.y));
    }
    EXPECT_GT(moved, 0.01f);
}

TEST_F(HitFeedbackTest, AnArrowShaftIsAtLeastThreePixelsWideAt1280x720) {
    float trueWidth = 0, trueHeight = 0;
    Valdrin::Utilities::CameraAdjustment::Fit(1280, 720, trueWidth, trueHeight);
    // At this size the view is 36 units high, so a unit is 720 / 36 = 20 pixels and a 3 pixel
    // shaft needs a radius of 0.075.
    const float pixelsPerUnit = 720 / trueHeight;
    for (int variant = 0; variant < 2; ++variant) {
        Engine::SceneObject* arrow = _world->Instantiate(Valdrin::Content::ArrowTemplate(variant), {0, 0}, 0);
        std::vector<ShapeRenderer*> shapes;
        arrow->GetComponentsInChildren(shapes);
        // Stays 0 if the arrow has no capsule, which then fails the check instead of passing
        // unseen.
        float shaft = 0;
        for (auto* s : shapes)
            if (s->Kind == Engine::ShapeKind::Capsule) shaft = 2 * s->Radius * pixelsPerUnit;
        EXPECT_GE(shaft, 3) << "variant " << variant;
    }
}
