#pragma once
#include "platform/engine/Component.h"

// The character on some maps that offers the advert-free mode ("Seller").
class NoADSeller : public pm::Component {
 public:
  virtual void OpenTalkUI() = 0;
  virtual void CloseTalkUI() = 0;
};
