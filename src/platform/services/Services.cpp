#include "platform/services/Services.h"

#include <cstdlib>

namespace pm {

Services& Services::Get() {
  static Services s;
  return s;
}

static void Common(Services& s) {
  s.localization = std::make_unique<Localization>();
  s.haptics = std::make_unique<RecordingHaptics>();
  s.reachability = std::make_unique<FixedReachability>();
  s.externalLinks = std::make_unique<RecordingExternalLinks>();
}

void Services::InstallFiles(const std::filesystem::path& saveDir) {
  auto& s = Get();
  s.prefs = std::make_unique<FilePrefs>(saveDir / "prefs.json");
  s.saveStore = std::make_unique<FileSaveStore>(saveDir);
  s.clock = std::make_unique<SystemClock>();
  Common(s);
}

void Services::InstallMemory(int64_t clockStart) {
  auto& s = Get();
  s.prefs = std::make_unique<MemoryPrefs>();
  s.saveStore = std::make_unique<MemorySaveStore>();
  s.clock = std::make_unique<ManualClock>(clockStart, false, 0);
  Common(s);
}

std::filesystem::path Services::DefaultSaveDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "panmire";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/panmire";
  return "panmire-data";
}

}  // namespace pm
