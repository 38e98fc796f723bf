/*
 * Gathers the lighting values for a view and hands them to the mesh shader. LightView derives them
 * from the camera and the scene's main light. Build must succeed once before Use, which loads the
 * values and binds the shadow map for the draws that follow.
 */
#include "platform/render/MeshShader.h"

#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Shaders.h"

namespace pm {
namespace {
// The sun when a scene has no Light: high, from the front left of the main view.
Quaternion DefaultSunRotation() { return Quat::Euler(50, 60, 0); }
constexpr float kNormalOffset = 0.03f;  // world units the shadow lookup moves off the surface
}  // namespace

LitView LightView(const Camera& cam, const ShadowSettings& shadow) {
  LitView v;
  v.viewProj = cam.viewProjection();
  const Light* light = Light::main();
  // Lends its field values when the scene has no light. It has no place in the scene, so the
  // rotation comes from DefaultSunRotation instead.
  const Light defaults;
  const Light& l = light ? *light : defaults;
  const Quaternion rot = light ? light->node()->rotation() : DefaultSunRotation();
  // Negated because the shader gets the direction towards the light, not the one it shines in.
  v.toLight = -(rot * Vec::forward);
  v.lightColor = Vector3(l.color) * l.intensity * 0.55f;
  v.ambientSky = Vector3(l.ambient) * 0.85f;
  v.ambientGround = Vector3(l.ambientGround) * 0.85f;
  v.shadowStrength = l.shadowStrength;
  v.lightViewProj = FitShadow(cam, rot, shadow);
  return v;
}

bool MeshShader::Build(int shadowResolution) {
  if (!program_.Build("mesh", Shaders::kMeshVertex, Shaders::kMeshFragment)) return false;
  viewProj_ = program_.Locate("u_viewProj");
  lightViewProj_ = program_.Locate("u_lightViewProj");
  shadowStrength_ = program_.Locate("u_shadowStrength");
  toLight_ = program_.Locate("u_toLight");
  lightColor_ = program_.Locate("u_lightColor");
  ambientSky_ = program_.Locate("u_ambientSky");
  ambientGround_ = program_.Locate("u_ambientGround");
  // What never changes is set once.
  program_.Use();
  glUniform1f(program_.Locate("u_normalOffset"), kNormalOffset);
  // The size of one shadow map texel in texture coordinates: 1/2048 for a resolution of 2048. A
  // map of another size needs a new Build.
  glUniform1f(program_.Locate("u_shadowTexel"), 1.0f / static_cast<float>(shadowResolution));
  // Texture unit 0, the one Use binds the shadow map to.
  glUniform1i(program_.Locate("u_shadowMap"), 0);
  return true;
}

void MeshShader::Use(const LitView& v, GLuint shadowMap) const {
  // glUniform calls write to the program in use, so this has to come first.
  program_.Use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &v.viewProj[0][0]);
  glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, &v.lightViewProj[0][0]);
  glUniform1f(shadowStrength_, v.shadowStrength);
  glUniform3fv(toLight_, 1, &v.toLight[0]);
  glUniform3fv(lightColor_, 1, &v.lightColor[0]);
  glUniform3fv(ambientSky_, 1, &v.ambientSky[0]);
  glUniform3fv(ambientGround_, 1, &v.ambientGround[0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap);
}

}  // namespace pm
