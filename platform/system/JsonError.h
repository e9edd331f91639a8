#pragma once
#include <stdexcept>

namespace plat {

// Bad JSON text, or a value of the wrong JSON type for a field.
struct JsonError : std::runtime_error {
  using runtime_error::runtime_error;
};

}  // namespace plat
