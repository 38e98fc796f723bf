#pragma once
#include <filesystem>
#include <memory>

#include "platform/services/Clipboard.h"
#include "platform/services/Clock.h"
#include "platform/services/ExternalLinks.h"
#include "platform/services/Haptics.h"
#include "platform/services/Localization.h"
#include "platform/services/Reachability.h"
#include "platform/services/Reminders.h"
#include "platform/services/SessionDownload.h"
#include "platform/services/StandInAdNetwork.h"
#include "platform/services/Store.h"
#include "platform/services/WebRequest.h"

namespace pm {

// The services that hold JSON values need the whole of nlohmann's library:
// include Prefs.h, SaveStore.h, RemoteConfig.h or Analytics.h where they are used.
class Prefs;
class SaveStore;
class RemoteConfigService;
class AnalyticsSink;

// The outside services the game talks to, one instance each per process.
// The advert network, store, remote configuration and analytics are
// stand-ins (no outside service is reachable); their behaviour is settable.
struct Services {
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<SaveStore> saveStore;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Localization> localization;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<ExternalLinks> externalLinks;
  std::unique_ptr<Reminders> reminders;
  std::unique_ptr<Clipboard> clipboard;
  SessionDownload sessionDownload;  // offered by the runner when the session is recorded
  std::unique_ptr<AdNetwork> adNetwork;
  std::unique_ptr<Store> store;
  std::unique_ptr<RemoteConfigService> remoteConfig;
  std::unique_ptr<AnalyticsSink> analytics;
  std::unique_ptr<WebRequests> web;

  static Services& Get();
  // File-backed stores in `saveDir` (analytics in analytics.jsonl there),
  // the system clock, recording stand-ins.
  static void InstallFiles(const std::filesystem::path& saveDir);
  // Everything in memory with a fixed clock (tests).
  static void InstallMemory(int64_t clockStart = 1767225600);
  // Sets the stand-ins' behaviour from command-line words ("ok", "fail", ...)
  // and the remote values file ("" for none); an error text for a bad word.
  static std::string ConfigureStandIns(const std::string& ads, const std::string& store,
                                       const std::filesystem::path& remoteConfigFile);
  // The network services of a run: remote parameters fetched from
  // `remoteUrl` (GET, a JSON object), and every analytics event also sent to
  // the collector at `analyticsUrl` (its unsent events wait in
  // `saveDir`/analytics-queue.jsonl); "" leaves that one as it is. `lockstep`:
  // every answer arrives the frame after its request (runs on a virtual clock).
  static void ConfigureOnline(const std::string& remoteUrl, const std::string& analyticsUrl,
                              const std::filesystem::path& saveDir, bool lockstep);
  // The stand-ins, when they are the installed services.
  static StandInAdNetwork* standInAds();
  static StandInStore* standInStore();

  // The user's data folder for saves ($XDG_DATA_HOME/panmire or ~/.local/share/panmire).
  static std::filesystem::path DefaultSaveDir();
};

}  // namespace pm
