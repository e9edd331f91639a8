/*
 * Creates a software renderer for a single picture, draws one frame with it and writes the image,
 * reporting the outcome as one line on the given stream.
 */
#include "AdScreenshot.h"

#include <filesystem>

#include "platform/render/Renderer.h"

std::string AdScreenshot::WithSuffix(const std::string& path, const std::string& suffix) {
  std::filesystem::path p(path);
  // Without an extension the suffix simply ends the name.
  return (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
}

bool AdScreenshot::Save(const std::string& path, std::ostream& out) {
  auto renderer = plat::Renderer::CreateSoftware(540, 960);
  if (!renderer) {
    out << "  screenshot: no renderer\n";
    return false;
  }
  renderer->Render();
  const bool ok = renderer->SaveScreenshot(path);
  out << "  screenshot " << path << (ok ? "" : " could not be written") << " (" << renderer->lastDrawCount()
      << " draws)\n";
  return ok;
}
