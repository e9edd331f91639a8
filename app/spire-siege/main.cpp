/*
 * Parses the command line and runs the game: bad options exit with 2, help with 0, otherwise
 * GameApp's result is returned.
 */
#include <iostream>
#include <string>

#include "app/spire-siege/AppOptions.h"
#include "app/spire-siege/GameApp.h"

int main(int argc, char** argv) {
  app::AppOptions options;
  std::string error;
  if (!options.Parse(argc, argv, error)) {
    std::cerr << "spire-siege: " << error << "\nTry spire-siege --help.\n";
    return 2;
  }
  if (options.help) {
    std::cout << app::AppOptions::HelpText("spire-siege");
    return 0;
  }
  return app::GameApp(options).Run();
}
