#include "sdk/ads/AdsResponse.h"
