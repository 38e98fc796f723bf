#include "platform/services/Services.h"

#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/CollectorAnalyticsSink.h"
#include "platform/services/HttpRemoteConfig.h"
#include "platform/services/Prefs.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/SaveStore.h"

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
  s.reminders = std::make_unique<RecordingReminders>();
  s.clipboard = std::make_unique<Clipboard>();
  // Clears the offer, so available() is false after an install until a shell sets it again.
  s.sessionDownload = {};
  s.adNetwork = std::make_unique<StandInAdNetwork>();
  s.remoteConfig = std::make_unique<StandInRemoteConfig>();
  s.web = MakeWebRequests();
}

void Services::InstallFiles(const std::filesystem::path& saveDir) {
  auto& s = Get();
  s.prefs = std::make_unique<FilePrefs>(saveDir / "prefs.json");
  s.saveStore = std::make_unique<FileSaveStore>(saveDir);
  s.clock = std::make_unique<SystemClock>();
  Common(s);
  // The test store's account lives beside the saves, as a real store's lives with the player.
  s.store = std::make_unique<StandInStore>(saveDir / "teststore.json");
  s.analytics = std::make_unique<FileAnalyticsSink>(saveDir / "analytics.jsonl");
}

void Services::InstallMemory(int64_t clockStart) {
  auto& s = Get();
  s.prefs = std::make_unique<MemoryPrefs>();
  s.saveStore = std::make_unique<MemorySaveStore>();
  s.clock = std::make_unique<ManualClock>(clockStart, false, 0);
  Common(s);
  // Tests want answers without anyone at the sheet.
  auto store = std::make_unique<StandInStore>();
  // Under the default Ask the sheet would wait for a player; Ok approves it once purchaseSeconds
  // have passed.
  store->behaviour = StoreBehaviour::Ok;
  s.store = std::move(store);
  s.analytics = std::make_unique<MemoryAnalyticsSink>();
}

std::string Services::ConfigureStandIns(const std::string& ads, const std::string& store,
                                        const std::filesystem::path& remoteConfigFile) {
  auto& s = Get();
  AdBehaviour a;
  if (!ParseAdBehaviour(ads, a)) return "unknown advert behaviour \"" + ads + "\"";
  StoreBehaviour b;
  if (!ParseStoreBehaviour(store, b)) return "unknown store behaviour \"" + store + "\"";
  // Null when another kind of network is installed; the word is then checked but has no effect.
  if (auto* n = standInAds()) n->behaviour = a;
  if (auto* st = standInStore()) {
    st->behaviour = b;
    // Not in the dump: a session recorded on the page's store replays here to the same dump.
    Log::Info("Services: the test store answers purchases: ", StoreBehaviourName(b));
  }
  if (!remoteConfigFile.empty()) s.remoteConfig = std::make_unique<StandInRemoteConfig>(remoteConfigFile);
  return "";
}

void Services::ConfigureOnline(const std::string& remoteUrl, const std::string& analyticsUrl,
                               const std::filesystem::path& saveDir, bool lockstep) {
  auto& s = Get();
  if (s.web) s.web->lockstep = lockstep;
  if (!remoteUrl.empty()) s.remoteConfig = std::make_unique<HttpRemoteConfig>(remoteUrl);
  if (!analyticsUrl.empty()) {
    auto both = std::make_unique<AnalyticsFanOut>();
    // The sink already installed moves into the fan-out ahead of the collector, so the local
    // record goes on beside the online one.
    if (s.analytics) both->Add(std::move(s.analytics));
    both->Add(std::make_unique<CollectorAnalyticsSink>(analyticsUrl, saveDir / "analytics-queue.jsonl"));
    s.analytics = std::move(both);
  }
}

StandInAdNetwork* Services::standInAds() { return dynamic_cast<StandInAdNetwork*>(Get().adNetwork.get()); }
StandInStore* Services::standInStore() { return dynamic_cast<StandInStore*>(Get().store.get()); }

std::filesystem::path Services::DefaultSaveDir() {
  // A variable set to an empty string counts as unset. With XDG_DATA_HOME empty and HOME at
  // /home/u the result is /home/u/.local/share/panmire; with neither, it is a folder relative to
  // the working directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "panmire";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/panmire";
  return "panmire-data";
}

}  // namespace pm
