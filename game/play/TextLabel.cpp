#include "game/play/TextLabel.h"
