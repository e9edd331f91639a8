/*
 * Runs the server executable as a child process and judges it from outside: by what it prints, how
 * it replies over HTTP or HTTPS, its exit status and the request log it leaves. Program owns the
 * child and the read end of its stdout pipe. The serving tests pass port 0, so they must read the
 * listening line first to learn which port to connect to. They end with Signal and then Wait,
 * which expects a normal exit with status 0.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "TestServer.h"

extern char** environ;

namespace {

// orq-server as a child process with its stdout on a pipe.
class Program {
 public:
  // `args` is a copy because the program path is put in front of it, and `argv` then points into
  // its strings. It must not change after the pointers are taken, and `argv` must end with a null
  // pointer.
  explicit Program(std::vector<std::string> args) {
    args.insert(args.begin(), ORQ_SERVER_EXE);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end. If it stayed open, the pipe would not reach its end when
    // the child exits, and ReadLine would wait out its whole timeout.
    close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    // Once Wait has reaped the child, its pid may be given to another process, so it must not be
    // signalled again. Otherwise the child is killed and reaped here, leaving no zombie behind.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // The next line of stdout, "" after `timeout` or at the end.
  std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    // One deadline covers all the reads, so output that trickles in without a newline cannot
    // stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      // A single read may bring several lines or part of one. What follows the newline stays in
      // `buffer_` for the next call; text that ends without a newline is not returned.
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[256];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // The exit status, or -1 when the process did not end within `timeout`.
  int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // waitpid has no timeout of its own, so it is polled without blocking every 10 ms until the
      // deadline.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // Death by a signal becomes 128 plus its number, as in shells: SIGTERM (15) gives 143. A
        // server killed by the signal instead of handling it therefore fails a test that expects
        // 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  void Signal(int sig) { kill(pid_, sig); }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string buffer_;
};

// The whole line must match. Anything else, including the "" of a ReadLine that timed out, gives
// 0, which the callers' check for a positive port turns into a failure.
int PortOf(const std::string& line, const std::string& scheme) {
  std::smatch m;
  const std::regex re("^orq-server listening on " + scheme + "://127\\.0\\.0\\.1:([0-9]+)$");
  return std::regex_match(line, m, re) ? std::stoi(m[1]) : 0;
}

class ProgramStopTest : public ::testing::TestWithParam<int> {};

TEST_P(ProgramStopTest, PrintsItsAddressServesAndStopsCleanly) {
  // The signal number keeps the logs of the two instances apart, and the removal keeps a line from
  // an earlier run from being read as the first.
  const std::string log = ::testing::TempDir() + "/orq-program-" + std::to_string(GetParam()) + ".jsonl";
  std::remove(log.c_str());
  Program p({"--port", "0", "--http", "--request-log", log, "--db", orq_server::test::TestServer::DbTarget()});
  ASSERT_TRUE(p.Started());
  const int port = PortOf(p.ReadLine(), "http");
  ASSERT_GT(port, 0);

  httplib::Client cli("127.0.0.1", port);
  auto res = cli.Get("/api/time/utctime");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  res = cli.Get("/__admin/requests");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404) << "admin is off without --admin";
  cli.stop();

  p.Signal(GetParam());
  EXPECT_EQ(p.Wait(), 0);
  // The log is read only after the process has ended, so nothing is still being written to it.
  std::ifstream in(log);
  std::string first;
  ASSERT_TRUE(std::getline(in, first));
  EXPECT_EQ(nlohmann::json::parse(first)["path"], "/api/time/utctime");
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramStopTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "Sigint" : "Sigterm"; });

TEST(ProgramTest, ServesHttpsByDefault) {
  const std::string dir = ORQ_TEST_CERT_DIR;
  if (!std::ifstream(dir + "/server.crt")) GTEST_SKIP() << "set-up certificate missing";
  Program p({"--port", "0", "--cert", dir + "/server.crt", "--key", dir + "/server.key"});
  const int port = PortOf(p.ReadLine(), "https");
  ASSERT_GT(port, 0);
  httplib::SSLClient cli("127.0.0.1", port);
  // The server's certificate serves as its own trust anchor, so verification can stay switched on.
  cli.set_ca_cert_path((dir + "/server.crt").c_str());
  cli.enable_server_certificate_verification(true);
  auto res = cli.Get("/api/time/utctime");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);
  p.Signal(SIGTERM);
  EXPECT_EQ(p.Wait(), 0);
}

TEST(ProgramTest, BadOptionsExitWithUsageError) {
  // The cases are an unknown option, an option without its value, and a port above 65535.
  for (auto args : std::vector<std::vector<std::string>>{{"--bogus"}, {"--port"}, {"--port", "99999"}}) {
    Program p(args);
    EXPECT_EQ(p.Wait(), 2) << args[0];
  }
}

TEST(ProgramTest, HelpListsTheOptions) {
  Program p({"--help"});
  EXPECT_EQ(p.ReadLine(), "Usage: orq-server [options]");
  EXPECT_EQ(p.Wait(), 0);
}

}  // namespace
