// orq-server: the reference backend of the ORQ SDK.
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <stdexcept>
#include <string>

#include "server/console/ConsoleSignIn.h"
#include "server/OrqServer.h"

int main(int argc, char** argv) {
  using orq_server::ServerOptions;
  ServerOptions options;
  try {
    options = ServerOptions::Parse({argv + 1, argv + argc});
  } catch (const std::invalid_argument& e) {
    std::cerr << "orq-server: " << e.what() << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << ServerOptions::Usage();
    return 0;
  }
  if (options.hashConsolePassword) {
    // Read from standard input so the password stays out of the shell history and ps.
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    try {
      std::cout << orq_server::ConsolePassword::Hash(password) << '\n';
    } catch (const std::invalid_argument& e) {
      std::cerr << "orq-server: " << e.what() << '\n';
      return 2;
    }
    return 0;
  }

  // Block the stop signals before any thread starts so only sigwait sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    orq_server::OrqServer server(options);
    server.Start();
    std::cout << "orq-server listening on " << server.BaseUrl() << std::endl;
    if (options.console) std::cout << "orq-server console at " << server.BaseUrl() << "/console/" << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    std::cout << "orq-server stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "orq-server: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
