/*
 * Takes a bug report as a multipart form, reduces the uploaded file names to plain names and hands
 * the report to the BugReportStore under the session's user id.
 */
#include "server/routes/BugRoutes.h"

#include <httplib.h>

#include "server/stores/BugReportStore.h"
#include "server/routes/Reply.h"
#include "server/routes/Router.h"

namespace orq_server {
namespace {

// Only the last path component of a client's file name is kept.
std::string BaseName(const std::string& fileName) {
  // Both separators count, whatever system the client runs on: "C:\logs\a.txt" and "logs/a.txt"
  // both give "a.txt". A name ending in a separator leaves nothing and becomes "file", as do "."
  // and "..".
  const auto slash = fileName.find_last_of("/\\");
  std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") base = "file";
  return base;
}

}  // namespace

void BugRoutes::Register(Router& router) {
  router.Post("/api/bugs/log", Access::Bearer, [this](RouteContext& ctx) {
    if (!ctx.req.is_multipart_form_data()) return Reply::Error(ctx.res, 400, "Expected a multipart form");
    if (!ctx.req.has_file("name") || !ctx.req.has_file("bugContent")) {
      return Reply::Error(ctx.res, 400, "name and bugContent are required");
    }
    std::vector<BugReportStore::File> files;
    // Several parts may share the name "files"; equal_range covers them all, and with none the
    // list stays empty and the report is still stored.
    const auto range = ctx.req.files.equal_range("files");
    for (auto it = range.first; it != range.second; ++it) {
      files.push_back({BaseName(it->second.filename), it->second.content_type, it->second.content});
    }
    // 16 files pass and 17 are refused, before anything is stored.
    if (files.size() > static_cast<std::size_t>(kMaxFiles)) return Reply::Error(ctx.res, 413, "Too many files");
    bugs_.Add(ctx.session->userId, ctx.req.get_file_value("name").content,
              ctx.req.get_file_value("bugContent").content, files);
    Reply::Text(ctx.res, "1");
  });
}

}  // namespace orq_server
