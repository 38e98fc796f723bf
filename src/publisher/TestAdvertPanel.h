#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace pm {
class Button;
class Node;
class StandInAdNetwork;
class Text;
}  // namespace pm

// The test advert network's adverts, drawn by the game as a full-screen
// panel over everything (it takes every touch while it is up): clearly
// marked as a test advert, with its kind, placement and countdown, and a
// close button (a rewarded advert closed before the end pays nothing).
class TestAdvertPanel : public pm::Component {
 public:
  static constexpr const char* kPrefab = "prefabs/ui/TestAdvert";
  pm::Handle<pm::Node> screen;
  pm::Handle<pm::Text> kindLab, placementLab, countdownLab, statusLab, closeLab;
  pm::Handle<pm::Button> closeBtn;

  // Puts the panel on the kept scene of the current engine (once) and makes it follow `network`.
  static void Attach(pm::StandInAdNetwork& network);

  void Awake() override;
  void Update() override;
  void Deserialize(pm::PrefabReader& r) override;

 private:
  void Refresh();
  pm::StandInAdNetwork* network_ = nullptr;
  int secondsShown_ = -1;
};
