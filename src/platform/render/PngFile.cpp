/*
 * Reads a rendered picture back from GL and saves it as a PNG, passing tightly packed RGBA rows
 * between the two steps.
 */
#include "platform/render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/render/Gl.h"
#include "platform/services/Files.h"

namespace pm {

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  // The product is taken in size_t, and the exact match keeps the encoder from reading past the
  // end of rgba.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = "no picture to write";
    return false;
  }
  // Encoded in memory and written here, so a short write (a full disk) is seen.
  int size = 0;
  unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
  if (!png) {
    error = "cannot encode \"" + file + "\"";
    return false;
  }
  std::string why;
  bool ok = WriteWholeFile(file, std::string_view(reinterpret_cast<const char*>(png), static_cast<size_t>(size)), &why);
  // The buffer belongs to this function once encoded, so it is released whether or not the write
  // succeeded.
  STBIW_FREE(png);
  if (!ok) error = "cannot write \"" + file + "\": " + why;
  return ok;
}

void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> raw(row * height);
  // Rows in raw have no padding; an alignment of 8 left by other code would pad odd widths and
  // overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  // GL rows start at the bottom.
  for (int y = 0; y < height; ++y) std::copy_n(raw.data() + row * (height - 1 - y), row, rgba.data() + row * y);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace pm
