/*
 * Declares a store that takes a bug report together with its attachments and returns all reports
 * in full, file contents included.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orq_server {

class Db;

// Bug reports with their attached files (kept as BLOBs).
class BugReportStore {
 public:
  struct File {
    std::string fileName;
    std::string contentType;
    std::string bytes;
  };
  struct Report {
    std::int64_t id = 0;
    std::string userId;
    std::string name;
    std::string content;
    std::vector<File> files;
  };

  explicit BugReportStore(Db& db);

  // Returns the id the database generated for the report.
  std::int64_t Add(const std::string& userId, const std::string& name, const std::string& content,
                   const std::vector<File>& files);
  // In id order; files is empty for a report without attachments.
  std::vector<Report> All();

 private:
  Db& db_;
};

}  // namespace orq_server
