#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orq {

// Uploads a bug report with attached files as a multipart form.
class ORQBug {
 public:
  // A file that cannot be read fails the report before anything is sent.
  static void Log(const std::string& name, const std::string& bugContent,
                  const std::optional<std::vector<std::string>>& filePaths, std::function<void()> onSuccess,
                  std::function<void()> onFail);
};

}  // namespace orq
