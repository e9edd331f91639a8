#pragma once
// Runs the built game as its own process in a fresh data folder, as a player's machine would,
// and hands back its exit code, stdout and stderr.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace apptest {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& s);  // for a POSIX shell
std::string ReadFile(const std::filesystem::path& p);
// One JSON value per stdout line (the --trace and scripted-play outputs).
std::vector<nlohmann::json> Lines(const std::string& out);

class GameProcess {
 public:
  explicit GameProcess(const std::string& prefix);  // makes a temp folder named prefix-<random>
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // The game binary with raw arguments.
  RunResult Run(const std::string& args) const;
  // "--headless --data-dir <dir>/data --resources <shipped> " + extra.
  std::string GameArgs(const std::string& extra) const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace apptest
