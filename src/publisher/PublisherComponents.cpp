/*
 * Registers the two test advert and store components under the names they are looked up by, and
 * adds a dump section that reports the advert manager's current state.
 */
#include "publisher/PublisherComponents.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/DumpRegistry.h"
#include "publisher/OrvoAdManager.h"
#include "publisher/TestAdvertPanel.h"
#include "publisher/TestStoreSheet.h"

void RegisterPublisherComponents() {
  pm::ComponentRegistry::Register<TestAdvertPanel>("TestAdvertPanel");
  pm::ComponentRegistry::Register<TestStoreSheet>("TestStoreSheet");
  pm::DumpRegistry::Add("advert", [](nlohmann::json& j) {
    // Existing may give null; the section is still written then, with null for the advert and its
    // placement and 0 for both counts.
    const OrvoAdManager* m = OrvoAdManager::Existing();
    const auto* showing = m && m->showing() ? &*m->showing() : nullptr;
    j["advert"] = {{"showing", showing ? nlohmann::json(pm::AdKindName(showing->kind)) : nlohmann::json(nullptr)},
                   {"placement", showing ? nlohmann::json(showing->placement) : nlohmann::json(nullptr)},
                   {"shown",
                    {{"interstitial", m ? m->shown(pm::AdKind::Interstitial) : 0},
                     {"rewarded", m ? m->shown(pm::AdKind::Rewarded) : 0}}}};
  });
}
