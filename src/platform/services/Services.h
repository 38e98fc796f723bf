#pragma once
#include <filesystem>
#include <memory>

#include "platform/services/Clock.h"
#include "platform/services/ExternalLinks.h"
#include "platform/services/Haptics.h"
#include "platform/services/Localization.h"
#include "platform/services/Prefs.h"
#include "platform/services/Reachability.h"
#include "platform/services/SaveStore.h"

namespace pm {

// The outside services the game talks to, one instance each per process.
// Later services (store, adverts, remote configuration, analytics) join here.
struct Services {
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<SaveStore> saveStore;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Localization> localization;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<ExternalLinks> externalLinks;

  static Services& Get();
  // File-backed stores in `saveDir`, the system clock, recording stand-ins.
  static void InstallFiles(const std::filesystem::path& saveDir);
  // Everything in memory with a fixed clock (tests).
  static void InstallMemory(int64_t clockStart = 1767225600);
  // The user's data folder for saves ($XDG_DATA_HOME/panmire or ~/.local/share/panmire).
  static std::filesystem::path DefaultSaveDir();
};

}  // namespace pm
