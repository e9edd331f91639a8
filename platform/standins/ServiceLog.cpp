/*
 * Appends, reads and deletes the per-service log files, opening the file anew for each call. One
 * mutex covers all services, so lines written from several threads do not mix and a reader does
 * not see half a line.
 */
#include "platform/standins/ServiceLog.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/system/DataFolder.h"
#include "platform/system/Log.h"

namespace plat {

namespace {
std::mutex& FileMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

std::string ServiceLog::PathOf(const std::string& service) {
  return DataFolder::PersistentDataPath() + "standins/" + service + ".jsonl";
}

void ServiceLog::Append(const std::string& service, const std::string& jsonLine) {
  std::lock_guard lock(FileMutex());
  const std::filesystem::path path = PathOf(service);
  std::error_code ec;
  // The error code keeps this from throwing; if the folder is missing, the open below fails and
  // the stream check logs it.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << jsonLine << '\n';
  if (!out) Log::Warning("stand-in " + service + ": could not write " + path.string());
}

std::vector<std::string> ServiceLog::ReadLines(const std::string& service) {
  std::lock_guard lock(FileMutex());
  std::vector<std::string> lines;
  // A file that does not exist fails to open and gives an empty list.
  std::ifstream in(PathOf(service), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

void ServiceLog::Clear(const std::string& service) {
  std::lock_guard lock(FileMutex());
  DataFolder::Delete(PathOf(service));
}

}  // namespace plat
