#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/render/Font.h"

// ./test sets PANMIRE_REQUIRE_RENDER=1: rendering tests then fail, rather
// than skip, on a machine that cannot render offscreen or has no virtual
// display, so a broken set-up never passes as green.
inline bool RenderingRequired() {
  const char* v = std::getenv("PANMIRE_REQUIRE_RENDER");
  return v && std::strcmp(v, "1") == 0;
}

#define PM_SKIP_RENDERING(why)                                                                   \
  do {                                                                                           \
    if (RenderingRequired())                                                                     \
      FAIL() << (why)                                                                            \
             << ": rendering tests are required here (PANMIRE_REQUIRE_RENDER=1); scripts/setup " \
                "installs Mesa's EGL and xvfb";                                                  \
    GTEST_SKIP() << (why);                                                                       \
  } while (0)

// The baked font of this build, for tests that draw or lay out text.
inline void UseBuiltFont() {
  static const bool added = [] {
    pm::Font::AddSearchDir(PANMIRE_FONT_DIR);
    return true;
  }();
  (void)added;
}
