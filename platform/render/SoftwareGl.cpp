/*
 * Reads the GL renderer name from an SDL renderer and tells whether such a name belongs to a
 * software rasteriser.
 */
#include "platform/render/SoftwareGl.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plat {

bool IsSoftwareGl(std::string_view glRenderer) {
  std::string s(glRenderer);
  // The search names are lower case, so the input is lowered first to match any spelling.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (s.find(name) != std::string::npos) return true;
  return false;
}

std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters accepts "opengles2" as well as "opengl".
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return "";
  // The renderer's context is current right after its creation.
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // glGetString needs a current context.
  if (!get || !SDL_GL_GetCurrentContext()) return "";
  const unsigned char* name = get(0x1F01);  // GL_RENDERER
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace plat
