#pragma once
#include <memory>
#include <string>

#include "sdk/core/ResponseFormatters.h"
#include "sdk/core/ORQRequestResolver.h"
#include "sdk/core/ORQService.h"

namespace orq {

// The concrete SDK component. The first real one wins; a decoy stands in
// (and is replaced) when the game asks for the SDK before placing one.
class ORQCore : public ORQService {
 public:
  struct DecoyTag {};

  ORQCore() = default;
  explicit ORQCore(DecoyTag) : isDecoy(true) {}
  ~ORQCore() override;

  static ORQCore* instance;
  // The live core, or a new decoy with default settings when there is none.
  static ORQCore* Instance();

  std::shared_ptr<ORQRequestResolver> requestResolver = std::make_shared<ORQRequestResolver>();
  std::shared_ptr<JsonResonseResolver> responseResolver = std::make_shared<JsonResonseResolver>();
  bool isDecoy = false;

  using ORQService::GetLoginInfo;
  LoginInfo GetLoginInfo(const std::string& appId) override;
  void Awake() override;
  void FixedUpdate() override { ORQService::FixedUpdate(); }
  ORQRequestResolver& GetRequestResolver() override { return *requestResolver; }
  std::shared_ptr<IORQResponseResolver> GetResponseResolver() override { return responseResolver; }
  void OnDestroy() override;

 private:
  bool duplicate_ = false;
};

}  // namespace orq
