#pragma once
#include <cstdint>

// The interstitial types the pacing rules tell apart (OrvoSDKManager::IVType).
enum class OrvoIVType : int32_t { IV1 = 0, IV2 = 1, MAX = 2 };
