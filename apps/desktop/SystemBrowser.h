#pragma once
#include <string>

namespace panmire {

// Opens a web address in the desktop's browser (xdg-open, started directly
// with the address as its one argument, never through a shell). The address
// has already been checked to be a plain web address. False when it could
// not be started.
bool OpenInSystemBrowser(const std::string& url);

}  // namespace panmire
