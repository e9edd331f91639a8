#pragma once
#include <optional>
#include <string_view>

namespace orq {

class IResponseFormatterBase {
 public:
  virtual ~IResponseFormatterBase() = default;
};

// Turns a reply body into T; none stands for "no value". May throw on bad input.
template <class T>
class IResponseFormatter : public IResponseFormatterBase {
 public:
  virtual std::optional<T> Deserialize(std::string_view bytes) = 0;
};

}  // namespace orq
