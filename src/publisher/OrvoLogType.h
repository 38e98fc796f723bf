#pragma once

// Which outside services one analytics call goes to (flags; both may be set).
enum OrvoLogType : int {
  GA = 1,       // the design-event analytics service
  Tenjin = 64,  // the attribution service
};
