#include "platform/Registration.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pm {

void RegisterPlatformComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<Animation>("Animation");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<InputField>("InputField");
}

}  // namespace pm
