#include "sdk/ads/AdsFailure.h"
