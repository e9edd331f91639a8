/*
 * Declares the step between creating a RequestInfo and sending it: the type of the input selects
 * the overload, and the resulting text becomes the request body.
 */
#pragma once
#include <vector>

#include "sdk/core/EventItem.h"
#include "sdk/core/IRequestResolver.h"
#include "sdk/core/ISerializableObject.h"
#include "sdk/core/LoginInfo.h"

namespace orq {

// LoginInfo does not derive from ISerializableObject, so it needs an overload of its own.
class ORQRequestResolver : public IORQRequestResolver,
                           public IRequestResolver<std::vector<EventItem>>,
                           public IRequestResolver<LoginInfo>,
                           public IRequestResolver<ISerializableObject> {
 public:
  // A JSON array of the events in list order.
  void Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& events) override;
  void Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) override;
  void Resolve(RequestInfo& requestInfo, const ISerializableObject& record) override;

  static std::string BatchBody(const std::vector<EventItem>& events);
};

}  // namespace orq
