/*
 * Forwards both queries to the PayPad, with fallbacks when it's null.
 */
#include "floor/MapPad.h"

#include "core/PayPad.h"
#include "platform/engine/Node.h"

bool MapPad::Open() const { return pad ? pad->TakesCoins() : node && node->activeInHierarchy(); }

int MapPad::Left() const { return pad ? pad->Left() : -1; }
