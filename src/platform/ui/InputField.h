#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Handle.h"
#include "platform/ui/PointerEvent.h"

namespace pm {

class Text;

// A single-line text field. A click focuses it (unless read-only or not
// interactable); typed text (Input::PushText) then edits it; Enter, a press
// anywhere else, or disabling the field ends the edit and raises onEndEdit.
// The field shows its text through `textComponent` and shows `placeholder`
// while the text is empty.
class InputField : public Component, public PointerHandler {
 public:
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  bool readOnly = false;
  bool interactable = true;
  int characterLimit = 0;  // in characters; 0: no limit
  Delegate<const std::string&> onValueChanged;
  Delegate<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (line breaks dropped, limit applied) without ending an edit.
  void SetText(std::string_view value);
  bool isFocused() const;
  bool IsInteractable() const;
  void ActivateInputField();
  // Ends the edit: onEndEdit(text) when the field was focused.
  void DeactivateInputField();
  // Applies typed text: characters, '\b' (delete one), '\n'/'\r' (end edit).
  void Type(std::string_view utf8);

  uint32_t HandledPointerEvents() const override { return PointerEvents::Click; }
  void OnPointerClick(PointerEventData&) override;
  void Start() override { Refresh(); }
  void OnDisable() override;
  void Deserialize(PrefabReader& r) override;

 private:
  void Refresh();
  std::string text_;
};

}  // namespace pm
