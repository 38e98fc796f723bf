/*
 * Queues screenshot requests from the runner and writes them out once the shell has a drawn frame
 * bound for reading. Bad paths are refused at the request, before anything is queued.
 */
#include "desktop/Screenshots.h"

#include <filesystem>

#include "headless/Runner.h"
#include "platform/engine/Log.h"
#include "platform/render/PngFile.h"

namespace panmire {

void Screenshots::Attach(Runner& runner) {
  // The hook holds a pointer to this object and must not be called after it is gone. An empty
  // answer means accepted.
  runner.requestScreenshot = [this](const std::string& file) -> std::string {
    std::filesystem::path p(file);
    // A bare "shot.png" has no parent path, so the current folder is checked instead.
    std::filesystem::path dir = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
      return "cannot write \"" + file + "\": no folder \"" + dir.string() + "\"";
    if (p.filename().empty() || std::filesystem::is_directory(p, ec)) return "\"" + file + "\" is not a file name";
    files_.push_back(file);
    return "";
  };
}

void Screenshots::Capture(Runner& runner, int width, int height) {
  if (files_.empty()) return;
  std::vector<uint8_t> rgba;
  pm::ReadFramebuffer(width, height, rgba);
  for (const std::string& f : files_) {
    std::string error;
    if (!pm::WritePng(f, width, height, rgba, error)) {
      runner.Fail("screenshot: " + error);
      break;
    }
    pm::Log::Info("screenshot: wrote ", f, " (", width, "x", height, ")");
  }
  // Also reached after a failure, which drops the files not yet written.
  files_.clear();
}

}  // namespace panmire
