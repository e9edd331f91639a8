// spire-icon OUT.png [SIZE]: writes the game's icon (default 256 px square).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/icon/AppIcon.h"

// The exit code is 2 for bad arguments, 1 when the picture cannot be written and 0 on success.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: spire-icon OUT.png [SIZE]\n");
    return 2;
  }
  // Text that is not a number becomes 0 here, which the range test below then rejects.
  int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "spire-icon: SIZE must be 16..1024\n");
    return 2;
  }
  plat::RgbaImage icon = tools::DrawAppIcon(size);
  // The surface borrows the icon's pixels instead of copying them, so the icon must stay alive
  // until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), icon.width(), icon.height(), 32, icon.width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, argv[1]) == 0;
  if (!ok) std::fprintf(stderr, "spire-icon: cannot write %s: %s\n", argv[1], SDL_GetError());
  SDL_FreeSurface(s);
  return ok ? 0 : 1;
}
