// The page's entry: the desktop program's main, but the app and its options live on the heap.
// The browser drives the frame loop after main has handed over, and the frames of main and
// of the app's Run are gone by then (emscripten unwinds them), so nothing they own may be
// used from a frame.
#include <iostream>
#include <string>

#include "app/spire-siege/AppOptions.h"
#include "app/spire-siege/GameApp.h"

int main(int argc, char** argv) {
  auto* options = new app::AppOptions;
  std::string error;
  if (!options->Parse(argc, argv, error)) {
    std::cerr << "spire-siege: " << error << "\n";
    return 2;
  }
  return (new app::GameApp(*options))->Run();
}
