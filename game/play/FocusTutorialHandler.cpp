#include "game/play/FocusTutorialHandler.h"

#include "platform/engine/GameObject.h"

namespace game {

void FocusTutorialHandler::FindObjectByName(std::string name) { StartCoroutine(FindAfter(std::move(name), 0.25f)); }

plat::Routine FocusTutorialHandler::FindAfter(std::string name, float delay) {
  co_await plat::Wait(delay);
  plat::GameObject* target = plat::GameObject::Find(name);
  if (target == nullptr) co_return;
  if (hand) hand->transform()->SetPosition(target->transform()->position());
  if (mask) mask->transform()->SetPosition(target->transform()->position());
}

}  // namespace game
