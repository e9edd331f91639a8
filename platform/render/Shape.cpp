#include "platform/render/Shape.h"
