#include "platform/render/Text.h"
