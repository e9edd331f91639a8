#pragma once
// Collects what is drawn this frame from every loaded scene and sorts it: world first
// (sprites, world and camera canvases by sortingOrder), then screen-space canvases by sortingOrder,
// and within one order by hierarchy (parents below children, siblings in order).
// Items under a RectMask carry the overlap of the masks above them as their clip.
// Also refreshes the screen rect of every visited graphic for the UI raycast.
#include <vector>

#include "platform/render/DrawItem.h"

namespace plat {

class GameObject;

class DrawList {
 public:
  void Build();
  const std::vector<DrawItem>& items() const { return items_; }

 private:
  struct Context {
    bool inCanvas = false;
    Matrix2D canvasToScreen;
    int layer = 0;
    int order = 0;
    float alpha = 1;
    bool clipped = false;
    Rect clip;
  };
  void Visit(GameObject* g, const Context& parentCtx, const Matrix2D& parentM, const Rect& parentRect);

  std::vector<DrawItem> items_;
  int sequence_ = 0;
};

}  // namespace plat
