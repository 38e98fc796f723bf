/*
 * Registers three callbacks with the dump registry, each writing one section into the JSON it is
 * handed. They look up their source when they are called, not when they are registered. A missing
 * source is written as null, so the key is there either way.
 */
#include "game/ServicesDump.h"

#include <nlohmann/json.hpp>

#include "meta/LocalNotificationManager.h"
#include "platform/engine/DumpRegistry.h"
#include "platform/services/Services.h"

void RegisterServicesDump() {
  using nlohmann::json;
  pm::DumpRegistry::Add("store", [](json& j) {
    const pm::Store* store = pm::Services::Get().store.get();
    if (!store) {
      j["store"] = nullptr;
      return;
    }
    pm::StoreView v = store->View();
    json sheet =
        v.sheet ? json{{"id", v.sheet->id}, {"title", v.sheet->title}, {"price", v.sheet->priceText}} : json(nullptr);
    // The same on every target (a session recorded on the web replays headless to the same dump).
    j["store"] = {{"sheet", sheet}, {"pending", v.pending}, {"owned", v.owned}};
  });
  pm::DumpRegistry::Add("reminders", [](json& j) {
    // Existing() is used because Get() would make the manager, and dumping would then change the
    // game.
    const LocalNotificationManager* m = LocalNotificationManager::Existing();
    if (!m || !m->computed()) {
      j["reminders"] = nullptr;
      return;
    }
    json out = json::array();
    for (const pm::Reminder& r : m->schedule())
      out.push_back({{"time", r.localTime}, {"utc", r.utcSeconds}, {"text", r.text}});
    j["reminders"] = out;
  });
  pm::DumpRegistry::Add("links", [](json& j) {
    // Another kind of link service, or none, makes the cast give null.
    const auto* links = dynamic_cast<const pm::RecordingExternalLinks*>(pm::Services::Get().externalLinks.get());
    j["links"] = links ? json(links->opened) : json(nullptr);
  });
}
