/*
 * Runs the game binary through the shell and collects what it prints. A GameProcess owns a
 * temporary folder from constructor to destructor; GameArgs points the game's data into it, and
 * Run leaves the captured stderr there.
 */
#include "tests/support/GameProcess.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace apptest {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and reopens
  // it: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<nlohmann::json> Lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

GameProcess::GameProcess(const std::string& prefix) {
  std::random_device rd;
  dir_ = fs::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
  fs::create_directories(dir_);
}

GameProcess::~GameProcess() {
  std::error_code ec;
  // The error_code form does not throw on a failed delete, as a destructor must not.
  fs::remove_all(dir_, ec);
}

// args reaches the shell as it stands, so callers Quote what needs it.
RunResult GameProcess::Run(const std::string& args) const {
  const fs::path errFile = dir_ / "stderr.txt";
  const std::string cmd = Quote(SPIRE_SIEGE_BIN) + " " + args + " 2>" + Quote(errFile.string());
  RunResult r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFile(errFile);
  return r;
}

std::string GameProcess::GameArgs(const std::string& extra) const {
  return "--headless --data-dir " + Quote((dir_ / "data").string()) + " --resources " + Quote(SPIRE_TEST_RESOURCES) +
         " " + extra;
}

}  // namespace apptest
