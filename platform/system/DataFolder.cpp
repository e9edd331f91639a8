/*
 * Resolves the data folder and does the file work in it. Both write calls go through AtomicWrite,
 * which fills a uniquely named temporary beside the target and renames it into place;
 * RemoveStaleTemporaries later recognises leftovers by that same name pattern. Writes, moves and
 * deletes that succeed end in Written, which tells the listener. The root override and the
 * listener share one mutex, and it is not held during file access or while the listener runs.
 */
#include "platform/system/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace plat {
namespace {

constexpr const char* kTempMark = ".tmp-";  // "<path>.tmp-<pid>-<n>"
constexpr auto kStaleTempAge = std::chrono::minutes(1);

std::mutex rootMutex;
std::optional<fs::path> rootOverride;
std::function<void()> writeListener;  // under rootMutex

// The listener is copied under the lock and called outside it, so it may itself call Root or
// SetWriteListener, which take the same mutex.
void Written() {
  std::function<void()> l;
  {
    std::lock_guard lock(rootMutex);
    l = writeListener;
  }
  if (l) l();
}

std::runtime_error Failure(const std::string& what, const std::string& path, int err) {
  return std::runtime_error(what + " '" + path + "': " + std::strerror(err));
}

// write may accept fewer bytes than asked, so the loop moves on by what was taken: of 10000 bytes
// with 4096 written, 5904 remain for the next call. A call interrupted by a signal is simply
// repeated.
void WriteFully(int fd, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failure("cannot write", path, errno);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Syncing the file does not cover its directory entry; this makes the rename itself last through a
// power loss.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // best effort: the rename itself already happened
  ::fsync(fd);
  ::close(fd);
}

// Temp file next to the target, fsync, rename over it: readers see the old or the new file,
// never a torn one, even if the process dies midway.
void AtomicWrite(const std::string& path, const char* data, size_t size) {
  // The pid keeps processes apart and the counter keeps writes within one process apart, so two
  // writers of the same path do not share a temporary.
  static std::atomic<unsigned> counter{0};
  fs::path target(path);
  fs::path dir = target.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot create folder '" + dir.string() + "': " + ec.message());
  }
  std::string tmp = path + kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw Failure("cannot create", tmp, errno);
  try {
    WriteFully(fd, data, size, tmp);
    // Must come before the rename: otherwise the new name could reach the disk ahead of the data,
    // and a crash would leave an empty or partial file in place of the old one.
    if (::fsync(fd) != 0) throw Failure("cannot sync", tmp, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  // close can still report a write error, so it is checked before the old file is replaced. It
  // stands outside the try block so that the descriptor is not closed twice.
  if (::close(fd) != 0) {
    // Saved first because unlink may overwrite errno.
    int err = errno;
    ::unlink(tmp.c_str());
    throw Failure("cannot close", tmp, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw Failure("cannot replace", path, err);
  }
  SyncDirectory(dir);
}

// The pid of a temporary's name after the mark ("<pid>-<n>"); -1 when the rest is not of that form.
pid_t TempOwner(std::string_view rest) {
  const char* end = rest.data() + rest.size();
  long pid = 0;
  auto [p, ec] = std::from_chars(rest.data(), end, pid);
  // "1234-7" passes with pid 1234; "1234", "-7" and "0-1" give -1. Zero and negative pids are
  // refused because kill would take them as process groups.
  if (ec != std::errc{} || p == rest.data() || p == end || *p != '-' || pid <= 0) return -1;
  unsigned long n = 0;
  auto [q, ec2] = std::from_chars(p + 1, end, n);
  // The number must reach the end of the name, so "1234-7.bak" is not taken for a temporary and is
  // left alone.
  if (ec2 != std::errc{} || q != end) return -1;
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it does,
// but belongs to another user.
bool ProcessRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

std::string ReadWhole(const std::string& path) {
  std::error_code ec;
  // Also turns folders away, which an ifstream may open without complaint on Linux.
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error("file not found: '" + path + "'");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open", path, errno);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw Failure("cannot read", path, errno);
  return std::move(ss).str();
}

}  // namespace

void DataFolder::SetRoot(fs::path root) {
  std::lock_guard lock(rootMutex);
  if (root.empty()) rootOverride.reset();  // back to the defaults
  else rootOverride = std::move(root);
}

fs::path DataFolder::Root() {
  {
    std::lock_guard lock(rootMutex);
    if (rootOverride) return *rootOverride;
  }
  // A variable that is set but empty counts as unset, here and in the two steps below.
  if (const char* env = std::getenv("SPIRE_SIEGE_DATA_DIR"); env && *env) return fs::path(env);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "spire-siege";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "spire-siege";
  return fs::current_path() / "spire-siege-data";
}

std::string DataFolder::PersistentDataPath() {
  std::string s = Root().string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

std::string DataFolder::ReadAllText(const std::string& path) { return ReadWhole(path); }

std::vector<std::byte> DataFolder::ReadAllBytes(const std::string& path) {
  std::string s = ReadWhole(path);
  std::vector<std::byte> out(s.size());
  std::memcpy(out.data(), s.data(), s.size());
  return out;
}

void DataFolder::WriteAllText(const std::string& path, std::string_view text) {
  AtomicWrite(path, text.data(), text.size());
  Written();
}

void DataFolder::WriteAllBytes(const std::string& path, std::span<const std::byte> bytes) {
  AtomicWrite(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Written();
}

void DataFolder::RemoveStaleTemporaries(const std::string& path) {
  const fs::path target(path);
  // A bare file name has an empty parent path, which the iterator could not open.
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string prefix = target.filename().string() + kTempMark;
  const auto now = fs::file_time_type::clock::now();
  // Errors of the walk and of single entries are kept apart: a missing folder ends the loop at
  // once, while a file that vanishes midway does not stop the rest from being looked at.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const pid_t owner = TempOwner(std::string_view(name).substr(prefix.size()));
    std::error_code fec;
    if (owner < 0 || !it->is_regular_file(fec)) continue;
    const auto written = fs::last_write_time(it->path(), fec);
    // When the time cannot be read, only the owner check below decides.
    const bool old = !fec && now - written > kStaleTempAge;
    if (old || !ProcessRuns(owner)) fs::remove(it->path(), fec);
  }
}

bool DataFolder::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DataFolder::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void DataFolder::CreateDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // An error is ignored when the folder is there after all.
  if (ec && !fs::is_directory(path)) throw std::runtime_error("cannot create folder '" + path + "': " + ec.message());
}

void DataFolder::Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    throw std::runtime_error("cannot delete '" + path + "': " + ec.message());
  Written();
}

bool DataFolder::Move(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::path dir = fs::path(to).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  // A failure to create the folder is not reported by itself; the rename then fails and gives
  // false. A move to another file system fails too, since rename does not copy.
  ec.clear();
  fs::rename(from, to, ec);
  if (ec) return false;
  Written();
  return true;
}

std::vector<std::string> DataFolder::List(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (it->is_regular_file(fec)) names.push_back(it->path().filename().string());
  }
  // Directory iteration has no defined order; sorting gives callers the same list each time.
  std::sort(names.begin(), names.end());
  return names;
}

void DataFolder::SetWriteListener(std::function<void()> listener) {
  std::lock_guard lock(rootMutex);
  writeListener = std::move(listener);
}

}  // namespace plat
