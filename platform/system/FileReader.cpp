/*
 * Reads a file through a POSIX descriptor into a string while holding to a byte limit. The size is
 * checked up front where the file system knows it and again on every chunk, and failures are
 * thrown with the path in the message.
 */
#include "platform/system/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace plat {

namespace {

std::runtime_error Failure(const std::string& path, const std::string& why) {
  return std::runtime_error("'" + path + "' " + why);
}

std::runtime_error ReadFailure(const std::string& path, int err) {
  return std::runtime_error("cannot read '" + path + "': " + std::strerror(err));
}

std::string SizeText(std::size_t bytes) {
  // 16777216 reads "16 MiB"; 1500000 stays "1500000 bytes", so no limit is shown rounded.
  if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out, throws included. Not copyable, as two copies would close
// the same number twice.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() { ::close(fd_); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string FileReader::ReadCapped(const std::filesystem::path& path, std::size_t limit) {
  const std::string name = path.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ReadFailure(name, errno);
  const FileHandle file(fd);
  struct stat info {};
  // Asks the open descriptor, not the path, so the file checked is the file read.
  if (::fstat(fd, &info) != 0) throw ReadFailure(name, errno);
  if (S_ISDIR(info.st_mode)) throw Failure(name, "is a folder, not a file");
  const std::string tooLarge = "is larger than " + SizeText(limit);
  // A regular file says its size up front; pipes and devices are read up to the cap.
  if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > limit) throw Failure(name, tooLarge);
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ReadFailure(name, errno);
    }
    if (n == 0) break;
    // Checked before appending, so text never exceeds the limit, even if the file grows while
    // being read.
    if (text.size() + static_cast<std::size_t>(n) > limit) throw Failure(name, tooLarge);
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace plat
