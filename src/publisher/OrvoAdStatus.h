#pragma once
#include <cstdint>

// What an interstitial reports to whoever asked for it.
enum class OrvoIntersitialStatus : int32_t { SHOW = 0, FAIL = 1, CLOSE = 2 };
// What a rewarded advert reports: SHOW when it plays, then on closing
// SUCCESS (reward earned) or CANCEL, then CLOSE; or FAIL alone.
enum class OrvoVideoStatus : int32_t { SUCCESS = 0, FAIL = 1, CANCEL = 2, SHOW = 3, CLOSE = 4 };
