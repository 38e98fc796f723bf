#include "headless/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "core/GameTerms.h"
#include "core/Matter.h"
#include "game/GameScenes.h"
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
#include "platform/services/Localization.h"
#include "platform/services/Services.h"

namespace panmire {
namespace {

namespace fs = std::filesystem;

// Resource paths ("prefabs/goods/wheat") of the JSON files under `folder`, sorted.
std::vector<std::string> JsonResources(const std::string& folder, bool recursive) {
  std::vector<std::string> out;
  fs::path root = pm::Resources::Root();
  std::error_code ec;
  auto add = [&](const fs::directory_entry& e) {
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::end(it); it.increment(ec))
      add(*it);
  } else {
    for (auto it = fs::directory_iterator(root / folder, ec); !ec && it != fs::end(it); it.increment(ec)) add(*it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string FileOf(const std::string& resource) { return pm::Resources::PathFor(resource).string(); }

void Report(const std::string& problem) { pm::ContentFaults::Report(problem); }

void CheckTerms(const Matter* matter) {
  pm::Localization loc;
  loc.Load();
  std::vector<std::string> terms(GameTerms::All().begin(), GameTerms::All().end());
  if (matter)
    for (const auto& c : matter->allLuckConfig) terms.push_back(c.tips);
  for (auto [language, file] : {std::pair{pm::Language::English, "locale/en"}, {pm::Language::Chinese, "locale/zh"}})
    for (const std::string& t : terms)
      if (!loc.Has(t, language) || loc.Get(t, language).empty())
        Report(FileOf(file) + ": " + t + ": missing or empty (the game shows this term)");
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
  for (const char* folder : {"prefabs", "maps"})
    for (const std::string& path : JsonResources(folder, true)) {
      ++files;
      if (pm::Node* n = pm::Resources::Instantiate(path)) engine->DestroyNow(n);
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
  CheckTerms(matter.get());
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
