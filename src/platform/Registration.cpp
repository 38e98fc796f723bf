#include "platform/Registration.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/engine/ComponentRegistry.h"

namespace pm {

void RegisterPlatformComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<Animation>("Animation");
}

}  // namespace pm
