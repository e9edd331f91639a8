#include "sdk/ads/IAdsInterface.h"
