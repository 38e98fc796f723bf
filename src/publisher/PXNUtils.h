#pragma once

// Static helpers of the facade.
class PXNUtils {
 public:
  // Switches the advert layer's own automatic interstitials on or off.
  static void ActiveAutoIV(bool pActive);
};
