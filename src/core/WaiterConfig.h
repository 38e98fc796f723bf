#pragma once
#include "core/PeopleConfig.h"

// One waiter level.
class WaiterConfig : public PeopleConfig {};
