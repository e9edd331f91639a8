#pragma once
// The game's icon: the first hero skin standing on a tower floor over a rounded sky tile.
#include "platform/render/RgbaImage.h"

namespace tools {

plat::RgbaImage DrawAppIcon(int sizePx);

}  // namespace tools
