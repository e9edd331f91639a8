#pragma once
// What a picture file claims about itself, read from its header before any decoder runs,
// so that a small file announcing a huge picture is refused without allocating it.
#include <string_view>

namespace plat {

class ImageProbe {
 public:
  enum class Format { Unknown, Png, Jpeg, Gif };

  static ImageProbe Of(std::string_view bytes);

  Format format = Format::Unknown;
  int width = 0, height = 0;  // 0 when the header is damaged or cut short
  int frames = 0;             // GIF: image blocks counted; PNG / JPEG: 1

  bool sizeKnown() const { return width > 0 && height > 0; }
  static const char* FormatName(Format f);
};

}  // namespace plat
