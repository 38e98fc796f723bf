#include "desktop/GlDriver.h"

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>

#include <initializer_list>
#endif

namespace panmire {

void KeepGlDriverLoaded() {
#ifdef __SANITIZE_ADDRESS__
  static const bool kept = [] {
    // Mesa's loader opens the driver by full path; the bare name covers LD_LIBRARY_PATH set-ups.
    for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
      if (dlopen(driver, RTLD_NOW | RTLD_NODELETE)) return true;
    return false;
  }();
  (void)kept;
#endif
}

}  // namespace panmire
