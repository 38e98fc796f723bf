#pragma once
#include "core/PopUpPanel.h"

// The confirmation once a payout account is in: it is kept on this device,
// and the close button takes it away.
class PayPalCountTips : public PopUpPanel {};
