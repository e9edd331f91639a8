#pragma once
// Shared by the harnesses that read files: a work folder of their own, in memory where the
// machine has one (the files are rewritten on every run), removed when the process ends; and
// a check that stops the run on a wrong result, so the fuzzer keeps the input.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

inline std::filesystem::path WorkDir(const std::string& name) {
  namespace fs = std::filesystem;
  static fs::path dir;
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / ("spire-fuzz-" + name + "-XXXXXX")).string();
  dir = mkdtemp(pattern.data());
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(dir, ec);
  });
  return dir;
}

inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace fuzz
