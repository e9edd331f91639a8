#pragma once
// Every picture of the game, drawn by our own code into RGBA images by key. Keys may be
// given with a ".png" ending ("Mission_0.png"). Pictures are painted on first use (or all
// at once by GenerateAll at start-up) and kept. Sizes are in design units, which are
// reference canvas pixels (1080x1920 screen).
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/render/Raster.h"
#include "platform/render/RgbaImage.h"

namespace plat {

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // design units kept unscaled when sliced
};

class SpriteLibrary {
 public:
  using Painter = std::function<void(Raster&)>;

  static SpriteLibrary& Get();  // with every built-in picture registered

  // pxPerUnit: texture resolution (1 = one pixel per reference pixel).
  void Register(const std::string& key, Vector2 size, Painter painter, float pxPerUnit = 1, SpriteBorder border = {});
  // A ready picture (e.g. decoded from a file), one design unit per pixel / pxPerUnit.
  // Renderers keep textures by key: give changed pictures a new key.
  void RegisterImage(const std::string& key, RgbaImage image, float pxPerUnit = 1);
  void Alias(const std::string& alias, const std::string& key);

  bool Has(const std::string& key) const;
  Vector2 Size(const std::string& key) const;          // {0,0} when unknown
  SpriteBorder Border(const std::string& key) const;
  float PixelsPerUnit(const std::string& key) const;
  const RgbaImage* Image(const std::string& key);      // nullptr when unknown
  std::vector<std::string> Keys() const;               // sorted, aliases included
  void GenerateAll();
  // Paints the pictures not painted yet on two worker threads and returns at once; a picture
  // asked for meanwhile is painted (or waited for) by the asking thread, so the first
  // screen shows without waiting for all of them.
  void GenerateInBackground();
  int generatedCount() const;
  // Drops a painted picture (not a registered image): it is painted again when next asked for.
  void Forget(const std::string& key);
  ~SpriteLibrary();

 private:
  SpriteLibrary();
  struct Entry {
    Vector2 size;
    Painter painter;
    float pxPerUnit = 1;
    SpriteBorder border;
    std::unique_ptr<RgbaImage> image;
    std::atomic<int> state{kEmpty};  // who may touch `image` while workers paint
  };
  enum : int { kEmpty = 0, kPainting = 1, kReady = 2 };
  void Paint(Entry& e);               // by the thread that claimed it
  const RgbaImage* Await(Entry& e);   // claims and paints it, or waits for its painter
  static void Hold(Entry& e);         // waits for its painter, then keeps workers off it
  void Release(Entry& e, int state);
  void Notify(Entry& e);
  void StartWorkers(unsigned most);
  void JoinWorkers();
  const Entry* Find(const std::string& key) const;
  Entry* Find(const std::string& key);

  std::map<std::string, Entry> entries_;
  std::map<std::string, std::string> aliases_;
  std::vector<std::thread> workers_;
  // Set before the first worker starts. Until then nobody can wait on an entry, and the
  // browser program without threads cannot notify (its C++ library terminates).
  std::atomic<bool> threaded_{false};
};

}  // namespace plat
