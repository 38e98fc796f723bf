#pragma once
#include "core/PeopleConfig.h"

// One worker level.
class WorkerConfig : public PeopleConfig {};
