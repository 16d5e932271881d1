#pragma once
// Easing curves: map the linear progress t in [0, 1] to eased progress.
// Every built-in curve returns exactly 0 at t = 0 and exactly 1 at t = 1, so a tween
// lands on its end value; overshooting curves (back, elastic) leave [0, 1] in between.
#include <functional>

namespace engine {

enum class Ease {
    Unset,  // the library default (Tweens::DefaultEase) for tweens; linear for sequences
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// A custom curve: takes t in [0, 1], returns eased progress (not clamped).
using EaseCurve = std::function<float(float)>;

// Evaluates a built-in curve; t is clamped to [0, 1]. Unset evaluates as Linear.
float EvaluateEase(Ease ease, float t);

const char* EaseName(Ease ease);

}  // namespace engine
