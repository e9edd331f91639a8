#include "sdk/analytics/Property.h"
