#pragma once
// Easing curves of the tweens. StrongInOut is the classic "strong" curve (quintic).
namespace plat {

enum class Ease {
  Unset,  // the library default (OutQuad)
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  StrongInOut = InOutQuint,
};

class EaseCurve {
 public:
  static constexpr Ease kDefault = Ease::OutQuad;
  // t in [0,1] -> eased progress; exact 0 at 0 and 1 at 1 for every curve.
  static double Evaluate(Ease ease, double t);
};

}  // namespace plat
