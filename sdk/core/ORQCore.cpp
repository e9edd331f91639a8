#include "sdk/core/ORQCore.h"

#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"
#include "sdk/core/DomainHelper.h"
#include "sdk/core/Platform.h"

namespace orq {

ORQCore* ORQCore::instance = nullptr;

ORQCore::~ORQCore() {
  ShutdownBackground();  // before the members the workers may reach go
  if (instance == this) instance = nullptr;
}

ORQCore* ORQCore::Instance() {
  if (instance) return instance;
  plat::Log::Error("ORQ is NOT set up!!! Please drag ORQObject to the scene and fill in appId");
  auto* object = plat::GameObject::Create("ORQ Decoy");
  return object->AddComponent<ORQCore>(DecoyTag{});
}

LoginInfo ORQCore::GetLoginInfo(const std::string& id) { return LoginInfo(id, Platform::ANDROID); }

void ORQCore::Awake() {
  if (instance && instance != this && !instance->isDecoy) {
    duplicate_ = true;
    plat::Destroy(gameObject());
    return;
  }
  if (instance && instance != this && instance->isDecoy) plat::Destroy(instance->gameObject());
  instance = this;
  plat::DontDestroyOnLoad(gameObject());
  requestContentType = RequestContentType::Json;
  // Hosts are process-wide settings; the component's own settings are not
  // applied to a decoy, which therefore never logs in.
  DomainHelper::LoadHostsFromSettings();
  if (!isDecoy) LoadSettings();
  ORQService::Awake();
}

void ORQCore::OnDestroy() {
  if (duplicate_) return;
  ORQService::OnDestroy();
  if (instance == this) instance = nullptr;
}

}  // namespace orq
