/*
 * Connects a component to its object and the engine. Enabling goes through the registry, while
 * coroutines run on the object's runner with this component recorded as their owner.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace plat {

Component::Component() : life_(std::make_shared<const bool>(true)) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool on) {
  // Not attached yet, as in a constructor: there is nothing to notify, so only the flag changes.
  if (!gameObject_) {
    enabled_ = on;
    return;
  }
  Engine::Get().registry().SetComponentEnabled(this, on);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

RoutineHandle Component::StartCoroutine(Routine r) {
  // Needs an attached component, since gameObject_ is null until GameObject::Attach sets it.
  if (!gameObject_->activeInHierarchy()) {
    Engine::Get().ReportError("Coroutine couldn't be started because the game object '" + gameObject_->name +
                              "' is inactive");
    return {};
  }
  return gameObject_->routines().Start(std::move(r), this);
}

void Component::StopCoroutine(RoutineHandle h) { gameObject_->routines().Stop(h); }

void Component::StopAllCoroutines() { gameObject_->routines().StopOwnedBy(this); }

// An empty handle, such as a refused StartCoroutine returns, counts as not running.
bool Component::IsRunning(RoutineHandle h) const { return h && gameObject_->routines().IsRunning(h); }

}  // namespace plat
