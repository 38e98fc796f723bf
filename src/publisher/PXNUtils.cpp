/*
 * Forwards the flag unchanged to the manager's single instance.
 */
#include "publisher/PXNUtils.h"

#include "publisher/AutoIntersititialManager.h"

void PXNUtils::ActiveAutoIV(bool pActive) { AutoIntersititialManager::Instance().ActiveLogic(pActive); }
