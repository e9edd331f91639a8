/*
 * Maps linear progress to eased progress with closed formulas, without keeping any state.
 */
#include "platform/anim/EaseCurve.h"

#include <cmath>
#include <numbers>

namespace plat {
namespace {

double InPow(double t, int n) { return std::pow(t, n); }
double OutPow(double t, int n) { return 1.0 - std::pow(1.0 - t, n); }
double InOutPow(double t, int n) {
  return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1.0 - std::pow(-2.0 * t + 2.0, n) / 2.0;
}
constexpr double kBack = 1.70158;

}  // namespace

double EaseCurve::Evaluate(Ease ease, double t) {
  // Progress outside the range is clamped, and both ends come out exact, free of rounding from pow
  // or cos.
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  switch (ease == Ease::Unset ? kDefault : ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InSine: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
    case Ease::OutSine: return std::sin(t * std::numbers::pi / 2.0);
    case Ease::InOutSine: return -(std::cos(std::numbers::pi * t) - 1.0) / 2.0;
    // The back curves leave the 0 to 1 range on purpose: at t = 0.5 this one gives about -0.088
    // and OutBack about 1.088, so callers must accept such values.
    case Ease::InBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      double u = t - 1.0;
      return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr double c = kBack * 1.525;
      return t < 0.5 ? (std::pow(2 * t, 2) * ((c + 1) * 2 * t - c)) / 2
                     : (std::pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
  }
  return t;
}

}  // namespace plat
