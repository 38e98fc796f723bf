/*
 * Reads the publisher's page addresses from a JSON resource and opens them through the
 * external-links service. Load hands back a plain value and never fails outright: each bad entry
 * is logged and left empty, and Open later refuses an empty address.
 */
#include "publisher/PublisherLinks.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/services/Services.h"

namespace {
constexpr const char* kResource = "config/PublisherLinks";

std::string Address(const nlohmann::json& file, const char* key) {
  auto it = file.find(key);
  if (it != file.end() && it->is_string()) return it->get<std::string>();
  pm::Log::Error("PublisherLinks: ", pm::Resources::PathFor(kResource).string(), ": ", key, " is not an address");
  return "";
}
}  // namespace

PublisherLinks PublisherLinks::Load() {
  PublisherLinks links;
  const nlohmann::json* file = pm::Resources::Exists(kResource) ? pm::Resources::LoadJson(kResource) : nullptr;
  if (!file || !file->is_object()) {
    pm::Log::Error("PublisherLinks: no settings in ", pm::Resources::PathFor(kResource).string());
    // Without a usable file the result goes back as constructed, before any single address is
    // looked up.
    return links;
  }
  links.privacyPolicy = Address(*file, "privacyPolicy");
  links.userAgreement = Address(*file, "userAgreement");
  links.moreGames = Address(*file, "moreGames");
  return links;
}

bool PublisherLinks::Open(const std::string& url, const char* what) {
  auto* links = pm::Services::Get().externalLinks.get();
  // The tests run left to right, so the service is asked only when it exists and the address is
  // not empty.
  if (!links || url.empty() || !links->Open(url)) {
    pm::Log::Error("PublisherLinks: the ", what, " page cannot be opened (\"", url, "\")");
    return false;
  }
  pm::Log::Info("PublisherLinks: opened the ", what, " page ", url);
  return true;
}
