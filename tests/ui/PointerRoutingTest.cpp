/*
 * Tests which node receives a pointer event and in what order. Tests queue presses, moves and
 * releases, run a frame, and compare the shared log that Recorder components fill with "name:kind"
 * entries. The picture that emerges: a raycast finds the topmost hit, the event climbs to the
 * nearest ancestor that handles its kind, and a press turns into a drag once the pointer has moved
 * far enough. Buttons, input fields and stacked canvases are then tested on top of that routing.
 */
#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace pm;

namespace {
// Records the events it receives as "name:kind" into a shared log.
class Recorder : public Component, public PointerHandler {
 public:
  // kinds limits which events this node claims; an unclaimed kind goes on to an ancestor. The log
  // is borrowed, so it must stay alive while events can still arrive.
  Recorder(std::vector<std::string>* log, uint32_t kinds = PointerEvents::All) : log_(log), kinds_(kinds) {}
  uint32_t HandledPointerEvents() const override { return kinds_; }
  void OnPointerDown(PointerEventData& e) override { Add("down", e); }
  void OnPointerUp(PointerEventData& e) override { Add("up", e); }
  void OnPointerClick(PointerEventData& e) override { Add("click", e); }
  void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
  void OnDrag(PointerEventData& e) override { Add("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Add("end", e); }
  std::vector<PointerEventData> seen;

 private:
  void Add(const char* kind, PointerEventData& e) {
    log_->push_back(node()->name + ":" + kind);
    // Stores a copy, so each entry keeps the position and delta of its own moment.
    seen.push_back(e);
  }
  std::vector<std::string>* log_;
  uint32_t kinds_;
};
}  // namespace

class PointerRoutingTest : public UiTest {
 protected:
  Recorder* Listen(Node* n, uint32_t kinds = PointerEvents::All) { return n->AddComponent<Recorder>(&log, kinds); }
  // Press and release go in before a single frame runs, so the log is complete when this returns.
  void Tap(Vector2 canvasPoint) {
    Down(Px(canvasPoint));
    Up(Px(canvasPoint));
    Frame();
  }
  std::vector<std::string> log;
};

TEST_F(PointerRoutingTest, TopmostTargetWins) {
  Node* back = Box(canvasNode, "Back", {540, 960}, {600, 600});
  Node* front = Box(canvasNode, "Front", {540, 960}, {200, 200});  // later sibling: drawn on top
  Node* child = Box(back, "BackChild", {300, 300}, {100, 100});    // inside back, under front
  Listen(back);
  Listen(front);
  Listen(child);
  Tap({540, 960});
  // Front wins over BackChild although the child is nested deeper: a later sibling is drawn above
  // an earlier sibling's whole subtree.
  EXPECT_EQ(log, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));
  log.clear();
  // Back covers x 240 to 840 and y 660 to 1260, while Front starts at x 440, so only Back is hit.
  Tap({300, 700});  // only the back panel there
  EXPECT_EQ(log, (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));
}

TEST_F(PointerRoutingTest, CanvasGroupsAndInactiveNodesLetThePointerThrough) {
  Node* back = Box(canvasNode, "Back", {540, 960}, {600, 600});
  Node* overlay = Box(canvasNode, "Overlay", {540, 960}, {600, 600});
  Node* hidden = Box(canvasNode, "Hidden", {540, 960}, {600, 600});
  Node* label = Box(canvasNode, "Label", {540, 960}, {600, 600}, false);
  label->AddComponent<Text>()->text = "labels do not take the pointer";
  Listen(back);
  Listen(overlay);
  Listen(hidden);
  auto* group = overlay->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  hidden->SetActive(false);
  // Three boxes lie over Back, and each lets the press through for its own reason: a text label,
  // an inactive node, and a group that does not block raycasts.
  Tap({540, 960});
  EXPECT_EQ(log, (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));
  log.clear();
  group->blocksRaycasts = true;
  Tap({540, 960});
  EXPECT_EQ(log, (std::vector<std::string>{"Overlay:down", "Overlay:up", "Overlay:click"}));
  log.clear();
  // The group blocks again, but with its image no longer a raycast target there is nothing in the
  // overlay to hit.
  overlay->GetComponent<Image>()->raycastTarget = false;
  Tap({540, 960});
  EXPECT_EQ(log.front(), "Back:down");
}

TEST_F(PointerRoutingTest, EventsBubbleToTheNearestHandlerOfThatKind) {
  Node* panel = Box(canvasNode, "Panel", {540, 960}, {800, 800});
  Node* button = Box(panel, "Button", {400, 400}, {200, 100});
  Node* icon = Box(button, "Icon", {100, 50}, {50, 50});
  Listen(panel);
  // No drag kinds here, so drags that start on the button belong to the panel above it.
  Listen(button, PointerEvents::Down | PointerEvents::Up | PointerEvents::Click);
  // Press on the icon, drag 100 px to the right, release.
  Vector2 p = button->GetComponent<RectTransform>()->GetScreenCenter();
  ASSERT_EQ(events().Raycast(p), icon);
  Down(p);
  // Four pixels stay below the drag threshold and log nothing. The move to 60 starts the drag, and
  // the release at 100 adds a second drag before the end. The button gets no click.
  Move(p + Vector2(4, 0));
  Move(p + Vector2(60, 0));
  Up(p + Vector2(100, 0));
  Frame();
  // The button had the press; the panel took the drag, and the button its up when the drag began.
  EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Panel:begin", "Button:up", "Panel:drag", "Panel:drag",
                                           "Panel:end"}));
}

TEST_F(PointerRoutingTest, DragBeginsAfterTheThresholdAtThePressPoint) {
  Node* pad = Box(canvasNode, "Pad", {540, 960}, {800, 800});
  Recorder* r = Listen(pad);
  Vector2 p = Px({540, 960});
  Down(p);
  Move(p + Vector2(3, 4));  // 5 px: still a press
  Move(p + Vector2(6, 8));  // 10 px: the drag begins
  Move(p + Vector2(6, 20));
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:begin", "Pad:drag", "Pad:drag"}));
  ASSERT_EQ(r->seen.size(), 4u);
  EXPECT_EQ(r->seen[1].position, p);  // begin drag reports where the drag began
  EXPECT_EQ(r->seen[2].position, p + Vector2(6, 8));
  // The first drag is measured from the last sample, (6, 8) - (3, 4), and not from the press
  // point, although begin reported that point.
  EXPECT_EQ(r->seen[2].delta, Vector2(3, 4));  // since the previous sample
  EXPECT_EQ(r->seen[3].delta, Vector2(0, 12));
  EXPECT_TRUE(r->seen[3].dragging);
  EXPECT_EQ(engine.input().mousePosition(), p + Vector2(6, 20));
  Up(p + Vector2(6, 20));
  Frame();
  EXPECT_EQ(log.back(), "Pad:end");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Pad:click"), 0);  // a drag is not a click
}

TEST_F(PointerRoutingTest, ButtonClicksOnlyWhenReleasedOverItWithoutDragging) {
  Node* node = Box(canvasNode, "Ok", {540, 960}, {300, 120});
  auto* button = node->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Vector2 c = Px({540, 960});
  struct Case {
    const char* what;
    std::vector<Vector2> moves;
    Vector2 release;
    int clicks;
  } cases[] = {
      {"plain tap", {}, c, 1},
      {"small wobble", {c + Vector2(5, 0)}, c + Vector2(5, 0), 1},
      {"moved far but nothing drags", {c + Vector2(60, 0)}, c + Vector2(60, 0), 1},
      {"released outside", {}, Px({540, 1400}), 0},
  };
  for (const Case& k : cases) {
    clicks = 0;
    Down(c);
    for (Vector2 m : k.moves) Move(m);
    Up(k.release);
    Frame();
    EXPECT_EQ(clicks, k.clicks) << k.what;
  }
  // Under a panel that drags, moving past the threshold cancels the click.
  Node* scroller = Box(canvasNode, "Scroller", {540, 960}, {1000, 1000});
  node->SetParent(scroller, false);
  // The middle of the 1000x1000 scroller, which puts the button back under c.
  node->GetComponent<RectTransform>()->SetAnchoredPosition({500, 500});
  Listen(scroller, PointerEvents::AnyDrag);
  clicks = 0;
  Down(c);
  Move(c + Vector2(30, 0));
  // Released over the button again, so the missing click can only be due to the drag.
  Up(c);
  Frame();
  EXPECT_EQ(clicks, 0);
  // Not interactable: own flag, then a CanvasGroup above.
  for (int i = 0; i < 2; ++i) {
    // First pass: the button itself is off. Second pass: the button is on again and the group
    // above it is off.
    button->interactable = i != 0;
    if (i == 1) scroller->AddComponent<CanvasGroup>()->interactable = false;
    Down(c);
    Up(c);
    Frame();
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(PointerRoutingTest, DragEventsStayWithTheObjectThatBeganTheDrag) {
  Node* a = Box(canvasNode, "A", {300, 960}, {400, 400});
  Node* b = Box(canvasNode, "B", {800, 960}, {400, 400});
  Listen(a);
  Listen(b);
  Down(Px({300, 960}));
  // A reaches from x 100 to 500 and B from 600 to 1000, so the drag begins on A and ends well
  // inside B.
  Move(Px({500, 960}));
  Move(Px({800, 960}));  // now over B
  Up(Px({800, 960}));
  Frame();
  // A holds both press and drag, so its up waits for the release and comes just before the end.
  // There is no click, and B hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:begin", "A:drag", "A:drag", "A:up", "A:end"}));
}

TEST_F(PointerRoutingTest, DestroyedTargetsAreForgottenMidPress) {
  Node* a = Box(canvasNode, "A", {540, 960}, {400, 400});
  Listen(a);
  Down(Px({540, 960}));
  // Delivers the press first, so a live target is being held when the node is destroyed.
  Frame();
  Destroy(a);
  Frame();
  Move(Px({700, 960}));
  Up(Px({700, 960}));
  Frame();  // nothing left to tell; must not touch the dead node
  EXPECT_EQ(log, (std::vector<std::string>{"A:down"}));
}

TEST_F(PointerRoutingTest, InputFieldTakesTypedTextWhileFocused) {
  Node* n = Box(canvasNode, "Name", {540, 960}, {600, 100});
  auto* field = n->AddComponent<InputField>();
  Node* textNode = Box(n, "Text", {300, 50}, {600, 100}, false);
  field->textComponent = Handle<Text>::From(textNode->AddComponent<Text>());
  field->characterLimit = 6;
  std::vector<std::string> ended;
  field->onEndEdit.Add([&](const std::string& s) { ended.push_back(s); });
  engine.input().PushText("ignored");  // not focused yet
  Frame();
  EXPECT_EQ(field->text(), "");
  Tap({540, 960});
  EXPECT_TRUE(field->isFocused());
  // The backspace removes the first f and the next one replaces it, making "Chéf Bob". Six
  // characters fit, so the text stops at "Chéf B", which is seven bytes.
  engine.input().PushText("Chéf\bf Bob");  // é is two bytes; the limit counts characters
  Frame();
  EXPECT_EQ(field->text(), "Chéf B");
  EXPECT_EQ(textNode->GetComponent<Text>()->text, "Chéf B");
  // Two backspaces take off the B and the space; the newline then ends the edit, and the callback
  // receives "Chéf".
  engine.input().PushText("\b\b\n");
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Chéf"}));
  // A press elsewhere also ends the edit; read-only fields never focus.
  Tap({540, 960});
  // Lands outside the field, so focus is lost and the callback fires a second time.
  Tap({100, 100});
  EXPECT_EQ(ended.size(), 2u);
  field->readOnly = true;
  Tap({540, 960});
  EXPECT_FALSE(field->isFocused());
}

TEST_F(PointerRoutingTest, HigherSortingOrderCanvasIsOnTop) {
  Node* overlayRoot = engine.activeScene().CreateNode("Overlay");
  auto* overlay = overlayRoot->AddComponent<Canvas>();
  // Sorting order is compared between canvases before the order of creation, so the sheet stays
  // above a box made after it.
  overlay->sortingOrder = 10;
  Node* sheet = Box(overlayRoot, "Sheet", {540, 960}, {400, 400});
  Node* hud = Box(canvasNode, "Hud", {540, 960}, {400, 400});  // made later, but on the lower canvas
  Listen(sheet);
  Listen(hud);
  Tap({540, 960});
  EXPECT_EQ(log.front(), "Sheet:down");
  log.clear();
  sheet->GetComponent<Image>()->SetEnabled(false);  // a disabled graphic is not hit
  Tap({540, 960});
  EXPECT_EQ(log.front(), "Hud:down");
  log.clear();
  overlayRoot->SetActive(false);
  // With the image enabled again, only the inactive root keeps the sheet from being hit.
  sheet->GetComponent<Image>()->SetEnabled(true);
  Tap({540, 960});
  EXPECT_EQ(log.front(), "Hud:down");
  // While the overlay is inactive, Get gives the fixture's canvas.
  EXPECT_EQ(Canvas::Get(), canvas);
}
