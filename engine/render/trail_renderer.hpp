#pragma once

#include "engine/render/color.hpp"
#include "engine/render/drawable.hpp"

#include <array>
#include <vector>

namespace Engine {

// A tapering ribbon behind a moving object: the object's last positions over a short time.
// Cleared whenever the object is shown again, so a pooled weapon starts without a tail.
class TrailRenderer : public Drawable {
public:
    float Duration = 0.18f;  // seconds of movement the ribbon covers
    float StartWidth = 0.3f; // world units, at the object
    Color Head{255, 240, 210, 160};
    Color Tail{255, 240, 210, 0};

    void Draw(const DrawContext& ctx) override;

protected:
    void OnEnabled() override { _count = 0; _start = 0; }
    void OnLateFrame() override;

private:
    static constexpr int CAPACITY = 24;
    struct Sample {
        Vec2 Position;
        double Time;
    };
    // The slot of the sample `age` places after the oldest, 0 <= age < CAPACITY: one wrap
    // at most, so a compare does what a division would (every trail runs this every frame).
    size_t Slot(int age) const {
        const int i = _start + age;
        return static_cast<size_t>(i < CAPACITY ? i : i - CAPACITY);
    }

    std::array<Sample, CAPACITY> _samples{};
    int _start = 0;
    int _count = 0;
    std::vector<Vec2> _screen;
};

} // namespace Engine
