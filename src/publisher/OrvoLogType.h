#pragma once

// Which outside analytics services an event goes to; a call may carry both bits.
enum OrvoLogType : int {
  GA = 1,       // the design-event analytics service
  Tenjin = 64,  // the attribution service
};
