#include "sdk/analytics/SendySubscribedStatus.h"
