#pragma once

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuint, OutQuint, InOutQuint,
    InBack, OutBack, InOutBack,
    OutBounce,
    OutElastic,
};

// Maps linear progress t in [0, 1] to eased progress (Back and Elastic overshoot outside [0, 1]).
float Evaluate(Ease ease, float t);

} // namespace Engine
