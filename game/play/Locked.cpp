#include "game/play/Locked.h"
