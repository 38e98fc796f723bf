/*
 * Enters the platform's own component types in the ComponentRegistry, each under a fixed string
 * name. It is one plain run of calls that keeps no state of its own and reports no result. The
 * types are template arguments, so a new component needs both its header above and a line in the
 * list.
 */
#include "platform/Registration.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/audio/ClipPreloader.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LandscapeRect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

namespace pm {

// The names are literals and not derived from the types, so renaming a class leaves its registered
// name unchanged. Whatever looks a component up by name depends on that string, spelled exactly as
// here.
void RegisterPlatformComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<ClipPreloader>("ClipPreloader");
  ComponentRegistry::Register<Animator>("Animator");
  // Animation and AudioSource have no include named after them; they come in through the headers
  // listed above.
  ComponentRegistry::Register<Animation>("Animation");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<TextMesh>("TextMesh");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<SafeArea>("SafeArea");
  ComponentRegistry::Register<LandscapeRect>("LandscapeRect");
  // The collider shapes are entered one by one under their own names; there is no entry for plain
  // Collider.
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CharacterController>("CharacterController");
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<NavAgent>("NavAgent");
}

}  // namespace pm
