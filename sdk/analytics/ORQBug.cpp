/*
 * Builds a multipart form from a name, a text and optional files, then sends it in a coroutine on
 * the service. Files are read whole into memory before the request is made, so one failed read
 * ends the report with nothing sent.
 */
#include "sdk/analytics/ORQBug.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sdk/core/DomainHelper.h"
#include "sdk/core/ORQService.h"

namespace orq {

namespace {

// Writes to out only on success. An empty file succeeds with empty content: the copy then marks
// bytes as failed, not in, and only in is tested.
bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return false;
  out = bytes.str();
  return true;
}

}  // namespace

void ORQBug::Log(const std::string& name, const std::string& bugContent,
                 const std::optional<std::vector<std::string>>& filePaths, std::function<void()> onSuccess,
                 std::function<void()> onFail) {
  ORQService* service = ORQService::GetInstance();
  if (!service) return;
  FormData form;
  form.push_back({"name", name, "", ""});
  form.push_back({"bugContent", bugContent, "", ""});
  if (filePaths) {
    for (const auto& path : *filePaths) {
      plat::HttpRequest::Part part{"files", "", std::filesystem::path(path).filename().string(),
                                   "application/octet-stream"};
      // A path ending in a separator has no file name and is refused like an unreadable file.
      if (part.fileName.empty() || !ReadWhole(path, part.value)) {
        service->LogError("Bug report file cannot be read: " + path);
        if (onFail) onFail();
        return;
      }
      form.push_back(std::move(part));
    }
  }
  try {
    RequestInfo request(DomainHelper::FormatUrl(DomainHelper::domainGame, "/api/bugs/log"), "POST");
    service->StartCoroutine(service->SendMultiPartFormData<std::string>(
        std::move(form), std::move(request), true,
        [onSuccess](std::optional<std::string>) {
          if (onSuccess) onSuccess();
        },
        [onFail](int64_t, const std::string&) {
          if (onFail) onFail();
        }));
  } catch (const std::exception& e) {
    service->LogException(e);
  }
}

}  // namespace orq
