#pragma once
// Whether a GL renderer string names a software rasteriser (Mesa's llvmpipe, softpipe, swrast):
// drawing through it costs several cores where SDL's own software renderer needs a fraction
// of one.
#include <string>
#include <string_view>

struct SDL_Renderer;

namespace plat {

bool IsSoftwareGl(std::string_view glRenderer);
// GL_RENDERER of an SDL renderer that draws through GL; "" for any other.
std::string GlRendererName(SDL_Renderer* renderer);

}  // namespace plat
