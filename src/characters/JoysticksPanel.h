#pragma once
#include <functional>

#include "core/Event_OnVessaEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

// The on-screen virtual joystick. It sits on the base rect; the handle
// follows the finger and the knob follows the handle inside `radius`.
// Floating (isMove): listens on the parent panel, jumps to the finger and
// returns to its resting place after the drag. Fixed: listens on itself.
//
// Layout it expects: base, handle and knob are siblings anchored at their
// parent's bottom-left corner, and that parent covers the whole canvas
// (anchored positions are then canvas units from the screen's bottom-left);
// put the parent's pivot on the base's resting centre so that "local zero"
// is the base's centre. The knob's image must not be a raycast target.
//
// Every slot holds one subscriber: assigning replaces the previous handler.
class JoysticksPanel : public pm::Component {
 public:
  bool isMove = false;
  pm::Vector3 oldPos{0.0f};
  float Horizontal() const { return horizontal_; }
  float Vertical() const { return vertical_; }
  float Angle() const { return angle_; }
  bool isEnter = false;
  pm::Handle<pm::RectTransform> handlerbarRect;
  pm::Handle<pm::RectTransform> barRect;
  pm::Handle<pm::RectTransform> rectTransform;
  float radius = 0.0f;
  std::function<void(bool)> BeginJoysticks;
  std::function<void(bool)> OnTouchStart;
  std::function<void(float)> UpdateHorizontal;
  std::function<void(float)> UpdateVertical;
  std::function<void(float)> UpdateAngle;
  std::function<void(pm::Vector2)> UpdateDir;
  std::function<void(pm::Vector2)> UpdateDrag;
  std::function<void(pm::PointerEventData&)> OnPointEnter;
  pm::Handle<pm::RectTransform> canvasRect;
  float yScreenHRadio = 1.0f;
  float xSreenWRadio = 1.0f;

  void Start() override;
  void OnDestroy() override;

  void TouchStart(pm::PointerEventData& e);
  void TouchEnd(pm::PointerEventData& e);
  void OnParentPanelPointEnter(pm::PointerEventData& e);
  void OnBeginDragEvent(pm::PointerEventData& e);
  void OnDrag(pm::PointerEventData& e);
  void OnEndDrag(pm::PointerEventData& e);
  void OnOnPointerClick(pm::PointerEventData& e);
  // Puts `target`'s anchored position under the pointer, in canvas units.
  void TransfomToUguiPos(pm::RectTransform* target);

  // The relay the panel listens on (parent panel or own object); null before start.
  Event_OnVessaEvent* relay() const { return relay_.get(); }
  void Deserialize(pm::PrefabReader& r) override;

 private:
  bool HasRects() const;
  void MeasureScreen();
  void Listen();
  void ResetTo(pm::RectTransform* rt, pm::Vector2 anchored);

  float horizontal_ = 0.0f;
  float vertical_ = 0.0f;
  float angle_ = 0.0f;
  pm::Handle<Event_OnVessaEvent> relay_;
  Event_OnVessaEvent::Callbacks::Id beginDragId_ = 0, dragId_ = 0, endDragId_ = 0;
  int screenW_ = 0, screenH_ = 0;
};
