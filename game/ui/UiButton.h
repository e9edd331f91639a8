#pragma once
// A pressable element with its click actions, run in the order they were added.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class UiButton : public plat::Component {
 public:
  bool interactable = true;

  void AddListener(std::function<void()> action) { onClick_.push_back(std::move(action)); }
  void RemoveAllListeners() { onClick_.clear(); }
  size_t listenerCount() const { return onClick_.size(); }
  // A press from the pointer (or a test): runs the actions when the button is usable.
  // False when it is hidden, disabled or not interactable.
  bool Click();

 private:
  std::vector<std::function<void()>> onClick_;
};

}  // namespace game
