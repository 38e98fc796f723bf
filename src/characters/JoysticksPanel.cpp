/*
 * Turns pointer events from a relay component into an angle, two axis values and callbacks. Start
 * completes the rects, measures the radius and the pixel ratios, and subscribes last, so the
 * handlers find those values ready. Each drag sample puts the handle under the pointer, places the
 * knob within the radius and publishes the result; the end of the drag puts the parts back and
 * publishes zero.
 */
#include "characters/JoysticksPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"

using pm::PointerEventData;
using pm::RectTransform;
using pm::Vector2;
using pm::Vector3;

bool JoysticksPanel::HasRects() const { return handlerbarRect && barRect && rectTransform && canvasRect; }

void JoysticksPanel::Start() {
  auto* own = node()->GetComponent<RectTransform>();
  if (!rectTransform && own) rectTransform = pm::Handle<RectTransform>::From(own);
  if (!canvasRect)
    if (pm::Canvas* c = pm::Canvas::Of(node()))
      canvasRect = pm::Handle<RectTransform>::From(c->node()->GetComponent<RectTransform>());
  // Returning here skips Listen, so relay() stays null, which is also how
  // JoystickTarget::FingerReach recognises a panel it cannot use.
  if (!own || !HasRects()) {
    pm::Log::Error("JoysticksPanel \"", node()->Path(), "\": needs its own RectTransform, handlerbarRect, barRect ",
                   "and a canvas; it stays idle");
    return;
  }
  // The radius is half the width of the panel's own rect, even if rectTransform refers to another
  // one: a width of 200 gives 100.
  radius = own->rect().width * 0.5f;
  // Remembered before a touch can move the base; a floating joystick returns here in OnEndDrag.
  Vector2 at = own->anchoredPosition();
  oldPos = Vector3(at.x, at.y, 0.0f);
  MeasureScreen();
  Listen();
}

// The main camera renders to the whole screen, so its pixel size is the screen's.
void JoysticksPanel::MeasureScreen() {
  screenW_ = pm::Screen::width();
  screenH_ = pm::Screen::height();
  Vector2 size = canvasRect->rect().size();
  // Canvas units per pixel: a canvas 540 wide on a 1080-pixel screen gives 0.5. The lower bound of
  // 1 avoids dividing by zero when the screen has no size.
  xSreenWRadio = size.x / static_cast<float>(std::max(1, screenW_));
  yScreenHRadio = size.y / static_cast<float>(std::max(1, screenH_));
}

void JoysticksPanel::Listen() {
  pm::Node* target = isMove ? node()->parent() : node();
  Event_OnVessaEvent* ev = Event_OnVessaEvent::Add(target);
  if (!ev) {
    pm::Log::Error("JoysticksPanel \"", node()->Path(), "\": floating mode needs a parent panel; it stays idle");
    return;
  }
  relay_ = pm::Handle<Event_OnVessaEvent>::From(ev);
  // The callbacks hold a handle instead of `this`, so an event that arrives after the panel is
  // destroyed does nothing. The down, up and click subscriptions rely on this, because OnDestroy
  // removes only the three drag ones.
  auto me = pm::Handle<JoysticksPanel>::From(this);
  auto bind = [me](void (JoysticksPanel::*fn)(PointerEventData&)) {
    return [me, fn](PointerEventData& e) {
      if (JoysticksPanel* p = me.get()) (p->*fn)(e);
    };
  };
  if (isMove) {
    ev->OnPointerDownEvent.Add(bind(&JoysticksPanel::TouchStart));
    ev->OnPointerEventUpEvent.Add(bind(&JoysticksPanel::TouchEnd));
    beginDragId_ = ev->OnBeginDragEvent.Add(bind(&JoysticksPanel::OnParentPanelPointEnter));
  } else {
    beginDragId_ = ev->OnBeginDragEvent.Add(bind(&JoysticksPanel::OnBeginDragEvent));
  }
  dragId_ = ev->OnDragEvent.Add(bind(&JoysticksPanel::OnDrag));
  endDragId_ = ev->OnEndDragEvent.Add(bind(&JoysticksPanel::OnEndDrag));
  ev->OnPointerClickEvent.Add(bind(&JoysticksPanel::OnOnPointerClick));
}

void JoysticksPanel::OnDestroy() {
  // The relay may already be gone with the scene; then there is nothing to undo.
  Event_OnVessaEvent* ev = relay_.get();
  if (!ev) return;
  ev->OnBeginDragEvent.Remove(beginDragId_);
  ev->OnDragEvent.Remove(dragId_);
  ev->OnEndDragEvent.Remove(endDragId_);
}

void JoysticksPanel::TransfomToUguiPos(RectTransform* target) {
  if (!target) return;
  // A resized window changes pixels per canvas unit.
  if (pm::Screen::width() != screenW_ || pm::Screen::height() != screenH_) MeasureScreen();
  Vector2 p = pm::Engine::Get().input().mousePosition();
  // With ratios of 0.5, a pointer at pixel (540, 960) becomes the anchored position (270, 480).
  target->SetAnchoredPosition({p.x * xSreenWRadio, p.y * yScreenHRadio});
}

void JoysticksPanel::TouchStart(PointerEventData&) {
  if (!HasRects()) return;
  // Base, handle and knob all go to the finger, so the deflection starts from zero.
  TransfomToUguiPos(rectTransform.get());
  TransfomToUguiPos(handlerbarRect.get());
  TransfomToUguiPos(barRect.get());
  if (OnTouchStart) OnTouchStart(true);
}

void JoysticksPanel::TouchEnd(PointerEventData&) {
  if (OnTouchStart) OnTouchStart(false);
}

void JoysticksPanel::OnParentPanelPointEnter(PointerEventData&) {
  if (!HasRects()) return;
  TransfomToUguiPos(rectTransform.get());
  if (BeginJoysticks) BeginJoysticks(true);
  isEnter = true;
}

void JoysticksPanel::OnBeginDragEvent(PointerEventData&) {
  if (BeginJoysticks) BeginJoysticks(true);
}

void JoysticksPanel::OnDrag(PointerEventData& e) {
  if (!HasRects()) return;
  RectTransform* base = rectTransform.get();
  RectTransform* handle = handlerbarRect.get();
  RectTransform* knob = barRect.get();
  // Direction as of the previous event: the handle has not moved yet.
  Vector2 d = Vector2(handle->localPosition()) - Vector2(base->localPosition());
  Vector2 dn = pm::Vec::Normalized(d);
  // The angle to "up" is unsigned, so the sign of z, which equals dn.x, tells right from left.
  // Right gives 90 and left gives 360 - 90 = 270, so angle_ runs clockwise from up.
  float a = pm::Vec::Angle(dn, Vector2(0, 1));
  float z = glm::cross(Vector3(dn, 0.0f), Vector3(0, 1, 0)).z;
  TransfomToUguiPos(handle);
  // The distance uses the handle's new position, while the direction above comes from its old one.
  float dist = pm::Vec::Distance(handle->anchoredPosition(), base->anchoredPosition());
  angle_ = z > 0 ? a : 360.0f - a;
  float r = dist >= radius ? radius : dist;
  float rad = angle_ * pm::Mathf::Deg2Rad;
  // Sine goes with x and cosine with y because the angle is measured from up: at 90 degrees the
  // knob moves purely to the right.
  knob->SetAnchoredPosition(base->anchoredPosition() + Vector2(r * std::sin(rad), r * std::cos(rad)));
  // A zero-width panel has no deflection to speak of (and must not publish NaN).
  float inv = radius > 0 ? 1.0f / radius : 0.0f;
  // With a radius of 100 and the knob 60 units to the right, this gives 0.6 horizontally and 0
  // vertically. The clamp on r keeps both axes within -1 to 1.
  horizontal_ = (knob->localPosition().x - base->localPosition().x) * inv;
  vertical_ = (knob->localPosition().y - base->localPosition().y) * inv;
  if (UpdateAngle) UpdateAngle(angle_);
  if (UpdateVertical) UpdateVertical(vertical_);
  if (UpdateHorizontal) UpdateHorizontal(horizontal_);
  // Subscribers get the unnormalized offset from before this sample moved the handle.
  if (UpdateDir) UpdateDir(d);
  if (UpdateDrag) UpdateDrag(e.delta);
}

void JoysticksPanel::ResetTo(RectTransform* rt, Vector2 anchored) {
  if (rt) rt->SetAnchoredPosition(anchored);
}

void JoysticksPanel::OnEndDrag(PointerEventData&) {
  if (!HasRects()) return;
  for (RectTransform* rt : {handlerbarRect.get(), barRect.get()}) {
    Vector3 lp = rt->localPosition();
    // Only x and y are cleared; z is kept. For a fixed joystick this is the whole return to rest,
    // while a floating one is placed again below.
    rt->node()->SetLocalPosition({0.0f, 0.0f, lp.z});
  }
  horizontal_ = vertical_ = 0.0f;
  if (isMove) {
    Vector2 rest(oldPos.x, oldPos.y);
    ResetTo(rectTransform.get(), rest);
    ResetTo(handlerbarRect.get(), rest);
    ResetTo(barRect.get(), rest);
  }
  isEnter = false;
  // The axes are reported as zero before the drag is reported as over. angle_ keeps its last
  // value.
  if (UpdateVertical) UpdateVertical(0.0f);
  if (UpdateHorizontal) UpdateHorizontal(0.0f);
  if (BeginJoysticks) BeginJoysticks(false);
}

void JoysticksPanel::OnOnPointerClick(PointerEventData& e) {
  if (OnPointEnter) OnPointEnter(e);
}

// Start can fill in rectTransform and canvasRect, but handlerbarRect and barRect have no fallback
// and must be set in the prefab.
void JoysticksPanel::Deserialize(pm::PrefabReader& r) {
  r.Get("isMove", isMove);
  r.Ref("handlerbarRect", handlerbarRect);
  r.Ref("barRect", barRect);
  r.Ref("rectTransform", rectTransform);
  r.Ref("canvasRect", canvasRect);
}
