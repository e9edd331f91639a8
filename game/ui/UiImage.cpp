#include "game/ui/UiImage.h"
