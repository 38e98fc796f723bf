/*
 * Filters and edits one line of UTF-8 text. Typed and assigned text both end in SetText, which
 * cleans the value and, only if it differs, stores it, updates the labels and raises
 * onValueChanged. Focus is held by UIEventSystem, so starting and ending an edit go through that
 * system.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"

namespace pm {
namespace {
// Continuation bytes have the form 10xxxxxx; other bytes start a character, so "é" (C3 A9) counts
// as one.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CountChars(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// Strips trailing continuation bytes, then the lead byte, so a whole character goes at once.
void PopChar(std::string& s) {
  while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::SetText(std::string_view value) {
  std::string next;
  size_t chars = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7f) continue;  // single line: no control characters
    if (!IsContinuation(c)) {
      if (characterLimit > 0 && chars >= static_cast<size_t>(characterLimit)) break;
      ++chars;
    }
    next.push_back(static_cast<char>(c));
  }
  if (next == text_) return;
  text_ = std::move(next);
  Refresh();
  onValueChanged.Invoke(text_);
}

bool InputField::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Interactable(node());
}

bool InputField::isFocused() const {
  auto* sys = Engine::Get().FindSystem<UIEventSystem>();
  return sys && sys->focusedField() == this;
}

void InputField::ActivateInputField() {
  if (readOnly || !IsInteractable()) return;
  Engine::Get().GetSystem<UIEventSystem>().SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Focus is cleared before the event, so a handler that deactivates the field again does not
  // raise onEndEdit twice.
  Engine::Get().GetSystem<UIEventSystem>().SetFocus(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
  std::string next = text_;
  for (size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    if (c == '\n' || c == '\r') {
      // Commits what precedes the line break, so onValueChanged comes before onEndEdit; the rest
      // of the input is dropped.
      SetText(next);
      DeactivateInputField();
      return;
    }
    if (c == '\b') {
      PopChar(next);
      continue;
    }
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;
    // A character over the limit is skipped with its continuation bytes, but the loop goes on: at
    // limit 3, "abc" plus "d\be" gives "abe".
    if (!IsContinuation(u) && characterLimit > 0 && CountChars(next) >= static_cast<size_t>(characterLimit)) {
      while (i + 1 < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i + 1]))) ++i;
      continue;
    }
    next.push_back(c);
  }
  SetText(next);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Text* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Deserialize(PrefabReader& r) {
  r.Get("readOnly", readOnly);
  r.Get("interactable", interactable);
  if (r.Get("characterLimit", characterLimit) && characterLimit < 0) {
    r.Error("characterLimit must not be negative");
    characterLimit = 0;
  }
  std::string initial;
  // Read after characterLimit so that the limit applies to the initial text.
  if (r.Get("text", initial)) SetText(initial);
  r.Ref("textComponent", textComponent);
  r.Ref("placeholder", placeholder);
}

}  // namespace pm
