#include "game/play/SpriteImage.h"
