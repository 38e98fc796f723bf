#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pm {

// Writes RGBA pixels (top row first) as a PNG; false with a reason.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);
// Reads back `width` × `height` RGBA pixels of the bound read framebuffer,
// top row first, alpha forced opaque.
void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba);

}  // namespace pm
