#include "headless/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "core/GameTerms.h"
#include "core/Matter.h"
#include "floor/Map.h"
#include "floor/TriggerZone.h"
#include "floor/Unlock.h"
#include "game/GameScenes.h"
#include "meta/PayPalMainUI.h"
#include "platform/Registration.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/ContentFaults.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Resources.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shape.h"
#include "platform/services/Localization.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"

namespace panmire {
namespace {

namespace fs = std::filesystem;

// Resource paths ("prefabs/goods/wheat") of the JSON files under `folder`, sorted.
std::vector<std::string> JsonResources(const std::string& folder, bool recursive) {
  std::vector<std::string> out;
  fs::path root = pm::Resources::Root();
  std::error_code ec;
  auto add = [&](const fs::directory_entry& e) {
    // The path is made relative to the content root and loses its extension, which gives the form
    // the resource loaders take.
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
  };
  if (recursive) {
    // A folder that is missing or cannot be opened sets ec, which ends the loop and leaves the
    // list empty instead of throwing.
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it); it.increment(ec))
      add(*it);
  } else {
    for (auto it = fs::directory_iterator(root / folder, ec); !ec && it != fs::end(it); it.increment(ec)) add(*it);
  }
  // Directory order is unspecified, so sorting keeps the order of reported problems the same from
  // run to run.
  std::sort(out.begin(), out.end());
  return out;
}

std::string FileOf(const std::string& resource) { return pm::Resources::PathFor(resource).string(); }

void Report(const std::string& problem) { pm::ContentFaults::Report(problem); }

void CheckTerms(const Matter* matter, const std::vector<std::string>& shown) {
  pm::Localization loc;
  loc.Load();
  std::vector<std::string> terms(GameTerms::All().begin(), GameTerms::All().end());
  terms.insert(terms.end(), shown.begin(), shown.end());
  if (matter)
    for (const auto& c : matter->allLuckConfig) terms.push_back(c.tips);
  for (auto [language, file] : {std::pair{pm::Language::English, "locale/en"}, {pm::Language::Chinese, "locale/zh"}})
    for (const std::string& t : terms)
      if (!loc.Has(t, language) || loc.Get(t, language).empty())
        Report(FileOf(file) + ": " + t + ": missing or empty (the game shows this term)");
}

// The terms that panels and labels of `n` show: their captions' and the
// cash panel's ticker lines.
void TermsShown(const pm::Node& n, std::vector<std::string>& out) {
  std::vector<pm::Text*> labels;
  n.GetComponentsInChildren(labels, true);
  for (const pm::Text* t : labels)
    if (!t->term.empty()) out.push_back(t->term);
  std::vector<PayPalMainUI*> cash;
  n.GetComponentsInChildren(cash, true);
  for (const PayPalMainUI* c : cash) out.insert(out.end(), c->allCountNum.begin(), c->allCountNum.end());
}

// The station a carrier's volume belongs to ("machine 0", "desk -1", "the
// waste bin"); empty for volumes carriers do not read. An unlock pad counts
// as the station it opens: the two are never shown together.
std::string StationOf(const Map& map, const pm::Collider& volume) {
  const pm::Node& n = *volume.node();
  int index = 0;
  std::string at = TriggerZones::Index(n, index) ? std::to_string(index) : n.name;
  switch (TriggerZones::Of(n.tag)) {
    case TriggerZone::None:
    case TriggerZone::Coin: return "";
    case TriggerZone::Machine:
    case TriggerZone::MachineOut:
    case TriggerZone::MachineUp: return "machine " + at;
    case TriggerZone::Desk: return "desk " + at;
    case TriggerZone::FarmUp:
    case TriggerZone::FarmRaw_Chicken:
    case TriggerZone::FarmRaw_Fish:
    case TriggerZone::FarmRaw_Cow:
    case TriggerZone::FarmOut_Cow: return "farm " + at;
    case TriggerZone::Farm:
      // A crop or an animal is picked up on entering its volume: carriers
      // pass through, they do not stand there.
      return "";
    case TriggerZone::Truck:
    case TriggerZone::TruckUp: return "truck";
    case TriggerZone::WorkerUp: return "worker";
    case TriggerZone::WaiterUp: return "waiter";
    case TriggerZone::Unlock:
      if (const Unlock* pad = n.GetComponent<Unlock>()) switch (pad->kind) {
          case UnlockKind::Machine: return "machine " + std::to_string(pad->index);
          case UnlockKind::Desk: return "desk " + std::to_string(pad->index);
          case UnlockKind::Worker: return "worker";
          case UnlockKind::Waiter: return "waiter";
        }
      return "unlock pad " + n.Path();
    case TriggerZone::PlayerUp: return "the avatar upgrade pad";
    case TriggerZone::NextLevel: return "the next-map pad";
    case TriggerZone::Throw: return "the waste bin";
    default: return n.tag + " " + n.Path();
  }
}

// Two stations' volumes that a carrier standing on the floor touches at
// once are refused when one of them takes from it whatever it came for: a
// pay pad (coins) or the waste bin (goods). A pad beside a machine's output
// would take the avatar's coins while it picks dishes up. Two exchanges side
// by side are the carrier's own business: each keeps its own cadence. The
// carrier is the avatar's capsule (the largest); standing points are tried
// every 5 cm.
void CheckStationVolumes(const Map& map, const std::string& file, float radius, float height) {
  pm::PhysicsWorld::Get().SyncTransforms();
  std::vector<pm::Collider*> all;
  map.node()->GetComponentsInChildren(all, true);
  struct Volume {
    pm::Collider* collider;
    std::string station;
    bool takes;  // coins or goods
  };
  std::vector<Volume> volumes;
  for (pm::Collider* c : all)
    if (c->isTrigger)
      if (std::string s = StationOf(map, *c); !s.empty()) {
        TriggerZone zone = TriggerZones::Of(c->node()->tag);
        volumes.push_back({c, std::move(s), TriggerZones::IsPayPad(zone) || zone == TriggerZone::Throw});
      }
  float floor = map.node()->position().y;
  const pm::Aabb body = {{-1e9f, floor, -1e9f}, {1e9f, floor + height, 1e9f}};
  constexpr float kStep = 0.05f;
  for (size_t i = 0; i < volumes.size(); ++i)
    for (size_t j = i + 1; j < volumes.size(); ++j) {
      const Volume &a = volumes[i], &b = volumes[j];
      if (a.station == b.station || (!a.takes && !b.takes)) continue;
      const pm::WorldShape &sa = a.collider->worldShape(), &sb = b.collider->worldShape();
      pm::Aabb ra = sa.bounds.Expanded(radius), rb = sb.bounds.Expanded(radius);
      if (!ra.Overlaps(rb) || !ra.Overlaps(body) || !rb.Overlaps(body)) continue;
      pm::Vector3 lo = glm::max(ra.min, rb.min), hi = glm::min(ra.max, rb.max);
      bool found = false;
      for (float x = lo.x; x <= hi.x && !found; x += kStep)
        for (float z = lo.z; z <= hi.z && !found; z += kStep) {
          pm::Vector3 foot(x, floor + radius, z), head(x, floor + height - radius, z), normal;
          float depth = 0;
          found = pm::SweptContact(foot, head, radius, sa, 0, normal, depth) &&
                  pm::SweptContact(foot, head, radius, sb, 0, normal, depth);
          if (!found) continue;
          pm::Vector3 local = map.node()->InverseTransformPoint({x, floor, z});
          char where[64];
          std::snprintf(where, sizeof where, "(%.2f, %.2f)", local.x, local.z);
          auto name = [](const Volume& v) {
            const pm::Node& n = *v.collider->node();
            return "\"" + n.Path() + "\" (" + n.tag + ", " + v.station + ")";
          };
          Report(file + ": " + name(a) + " and " + name(b) + ": a carrier standing at " + where +
                 " is in both volumes; keep the stations' volumes apart");
        }
    }
}

// The avatar's capsule, from its template.
void CarrierSize(const Matter* matter, float& radius, float& height) {
  radius = 0.45f;
  height = 2.0f;
  pm::Node* avatar = matter ? matter->player.Instantiate() : nullptr;
  if (!avatar) return;
  if (auto* c = avatar->GetComponent<pm::CharacterController>()) {
    radius = c->radius.get();
    height = c->height.get();
  }
  pm::Engine::Get().DestroyNow(avatar);
}

}  // namespace

std::vector<std::string> CheckAllContent(int& files) {
  files = 0;
  pm::ProcessState::Reset();
  pm::Services::InstallMemory();
  auto engine = std::make_unique<pm::Engine>();
  pm::RegisterPlatformComponents();
  RegisterGameComponents();

  std::vector<std::string> matterProblems;
  std::unique_ptr<Matter> matter = Matter::Load(matterProblems);
  for (const auto& p : matterProblems) Report(p);
  ++files;

  // Every model, panel and map is built as the game would build it.
  float radius = 0, height = 0;
  CarrierSize(matter.get(), radius, height);
  std::vector<std::string> shown;
  for (const char* folder : {"prefabs", "maps"})
    for (const std::string& path : JsonResources(folder, true)) {
      ++files;
      pm::Node* n = pm::Resources::Instantiate(path);
      if (!n) continue;
      if (const Map* map = n->GetComponent<Map>()) CheckStationVolumes(*map, FileOf(path), radius, height);
      TermsShown(*n, shown);
      engine->DestroyNow(n);
    }
  for (const std::string& path : JsonResources("anim", false)) {
    ++files;
    std::string error;
    if (!pm::AnimationClip::Load(path.substr(std::string("anim/").size()), error)) Report(error);
  }
  for (const std::string& path : JsonResources("anim/controllers", false)) {
    ++files;
    std::string error;
    if (!pm::AnimatorController::Load(path, error)) Report(error);
  }
  for (const std::string& path : JsonResources("audio", true)) {
    ++files;
    // Synthesised too, though nothing here plays it: the check is of the game's real work.
    if (auto clip = pm::AudioClips::Load(path)) clip->Rendered();
  }
  files += 2;
  CheckTerms(matter.get(), shown);
  // Whatever else is there must at least be JSON.
  for (const std::string& path : JsonResources("config", true)) {
    if (path == Matter::kResource) continue;
    ++files;
    pm::Resources::LoadJson(path);
  }
  std::vector<std::string> all = pm::ContentFaults::All();
  engine.reset();
  pm::ProcessState::Reset();
  return all;
}

int RunContentCheck() {
  pm::Log::SetEnabled(false);  // every problem is listed below, once
  int files = 0;
  std::vector<std::string> problems = CheckAllContent(files);
  // Logging is switched on again before printing, so it does not stay off for whatever the process
  // does next.
  pm::Log::SetEnabled(true);
  for (const std::string& p : problems) std::cerr << "panmire: content: " << p << "\n";
  if (!problems.empty()) {
    std::cerr << "panmire: --check-content: " << problems.size() << " problem" << (problems.size() == 1 ? "" : "s")
              << " in " << pm::Resources::Root().string() << "\n";
    return 2;
  }
  std::cout << "content: " << files << " files in " << pm::Resources::Root().string() << ", no problems\n";
  return 0;
}

}  // namespace panmire
