#pragma once
// The made-up advertisers whose "creatives" the stand-in ads show: a product name, a line of
// copy, colours and a call to action. Drawn from shapes and text, no pictures needed.
#include <string>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/render/Color.h"

namespace plat {

class Button;
class GameObject;
class Transform;

struct Advertiser {
  std::string product;
  std::string tagline;
  std::string callToAction;
  Color top, bottom, accent;
};

class AdCreative {
 public:
  static const std::vector<Advertiser>& Advertisers();
  // The same key always picks the same advertiser.
  static const Advertiser& Pick(const std::string& key);

  // A card of the given size centred at `position` in `parent`; its call-to-action button
  // gets `onClick`. Returns the card.
  struct Parts {
    GameObject* card = nullptr;
    Button* callToAction = nullptr;
  };
  static Parts Build(Transform* parent, Vector2 position, Vector2 size, const Advertiser& ad);

  // A round logo: the product's initial on its colours.
  static GameObject* Logo(Transform* parent, Vector2 anchor, Vector2 position, float diameter, const Advertiser& ad);
};

}  // namespace plat
