#pragma once
// One part of the native ad panel: the scene object that shows it and what it shows. The panel's
// view draws `picture` or `text` into `gameObject`.
#include <memory>
#include <string>

namespace plat {
class GameObject;
struct AdPicture;
}  // namespace plat

namespace game {

struct NativeAdSlot {
  plat::GameObject* gameObject = nullptr;
  std::shared_ptr<plat::AdPicture> picture;
  std::string text;

  void SetActive(bool active) const;
  bool IsActive() const;
};

}  // namespace game
