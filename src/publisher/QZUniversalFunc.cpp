/*
 * Holds the hub that Get() returns, in a process-local wrapper.
 */
#include "publisher/QZUniversalFunc.h"

#include "platform/engine/ProcessState.h"

namespace {
pm::ProcessLocal<QZUniversalFunc> hub;
}  // namespace

QZUniversalFunc& QZUniversalFunc::Get() { return hub.get(); }
