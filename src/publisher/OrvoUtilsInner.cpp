#include "publisher/OrvoUtilsInner.h"

#include "platform/engine/ProcessState.h"

namespace {
pm::ProcessLocal<bool> firstDayLogin;
}  // namespace

bool& OrvoUtilsInner::isFirstDayLogin() { return firstDayLogin.get(); }
