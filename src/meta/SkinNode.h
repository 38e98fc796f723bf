#pragma once
#include <string>
#include <vector>

#include "core/SkindNodeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace pm {
class Camera;
class Node;
}  // namespace pm

// The skin panel's 3D side, a scene object of its own far from the map: the
// carousel of owned skins (allNode, moved along its local x; the skin nearest
// checkNode is the centred one) and the display spots of the offer cards.
// Its camera draws it over the world, behind the panel, which leaves windows
// where the models show; Place() lines the models up with those windows.
class SkinNode : public pm::Component {
 public:
  static constexpr float kSpacing = 2.5f;     // between carousel skins
  static constexpr float kOverrun = 1.2f;     // how far a drag may go past the first or last skin
  static constexpr float kSettle = 0.1f;      // share of the way to the nearest skin per frame
  static constexpr float kViewHeight = 4.2f;  // world units the carousel window shows top to bottom

  pm::Handle<pm::Node> allNode, checkNode;
  bool canAuto = true;
  std::vector<pm::Handle<pm::Node>> threeSkinNode;
  std::vector<SkindNodeData> allSkin;
  // Display: the camera, the carousel holder (allNode and checkNode) and the backdrop.
  pm::Handle<pm::Camera> cam;
  pm::Handle<pm::Node> carousel, backdrop;
  float modelHeight = 3.0f;  // the skins' display models, feet to head

  // Rebuilds the carousel from the owned skins (configured ones only, in
  // record order), centred on the worn one.
  void SetSkinState();
  // Shows skin `id`'s display model at offer spot `index` (nothing for an unknown skin).
  void SetShowSkinState(int index, const std::string& id);
  // The id of the skin nearest checkNode (the earlier on a tie); "" when none.
  std::string checkNowSkinID() const;
  // One frame of carousel motion: clamping, settling when allowed, scaling.
  void Step();
  // Adds a drag's x (screen pixels) times the frame time to the carousel.
  void Drag(float dx, float dt);
  // Lines the models up with the panel's windows (screen rects in pixels:
  // x, y of the bottom left, width, height): the carousel's and each offer card's.
  void Place(const pm::Vector4& carouselWindow, const std::vector<pm::Vector4>& cardWindows);

  void Update() override;
  void Deserialize(pm::PrefabReader& r) override;
};
