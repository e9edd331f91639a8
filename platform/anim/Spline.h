#pragma once
// A Bezier path through anchors. Anchor positions are world positions; their tangent handles
// are offsets in this object's local units (scaled by its lossy scale), handleIn pointing
// back along the path, handleOut forward. Between anchors i and i+1 the path is the cubic
// with control points p_i, p_i + out_i, p_{i+1} + in_{i+1}, p_{i+1}.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace plat {

struct SplineAnchor {
  Vector3 position;
  Vector3 handleIn;
  Vector3 handleOut;
};

class Spline : public Component {
 public:
  std::vector<SplineAnchor> anchors;

  SplineAnchor& AddAnchor(Vector3 worldPosition);
  // Sets the incoming handle; mirrored keeps the outgoing one opposite (a smooth anchor).
  void SetHandleIn(int anchor, Vector3 local, bool mirrored = true);
  void SetHandleOut(int anchor, Vector3 local, bool mirrored = true);

  // t in [0,1] over the whole path, each segment an equal share; exact anchors at the ends.
  Vector3 Evaluate(double t) const;

  static Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, double t);
};

}  // namespace plat
