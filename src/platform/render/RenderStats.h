#pragma once
#include <cstddef>

namespace pm {

// What one Renderer::Render did (tests and benchmarks read it).
struct RenderStats {
  int drawCalls = 0;
  int instancesDrawn = 0;
  size_t bytesUploaded = 0;
  size_t slotsRepacked = 0;
  int iconsBaked = 0;  // since the previous Render
};

}  // namespace pm
