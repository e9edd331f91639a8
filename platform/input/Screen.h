#pragma once
// The drawable size in pixels. The window front end sets it; headless runs keep the
// portrait reference size 1080x1920.
namespace plat {

class Screen {
 public:
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;
  static int width();
  static int height();
  static void SetResolution(int width, int height);  // values below 1 are taken as 1
};

}  // namespace plat
