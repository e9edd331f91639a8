#pragma once

namespace orq {

class RequestInfo;

// Marker of the SDK's request resolvers.
class IORQRequestResolver {
 public:
  virtual ~IORQRequestResolver() = default;
};

// Fills requestInfo.bodyRaw from an input record.
template <class TInput>
class IRequestResolver {
 public:
  virtual ~IRequestResolver() = default;
  virtual void Resolve(RequestInfo& requestInfo, const TInput& input) = 0;
};

}  // namespace orq
