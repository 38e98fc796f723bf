#pragma once
#include "platform/engine/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShadowFit.h"

namespace pm {

class Camera;

// What the mesh shader needs to light one view.
struct LitView {
  Matrix4 viewProj{1.0f}, lightViewProj{1.0f};
  Vector3 toLight{0, 1, 0}, lightColor{0.55f}, ambientSky{0.6f}, ambientGround{0.45f};
  float shadowStrength = 0;
};

// The scene's sun (or the default one) for camera `cam`, with the shadow map
// fitted to the floor it sees.
LitView LightView(const Camera& cam, const ShadowSettings& shadow);

// Lit, shadowed mesh shading: the program and its uniform locations, looked
// up once when it is built.
class MeshShader {
 public:
  // Needs a current context; `shadowResolution` is the shadow map's size.
  bool Build(int shadowResolution);
  // Uses the program for `view`, the shadow map bound to texture unit 0.
  void Use(const LitView& view, GLuint shadowMap) const;

 private:
  GlProgram program_;
  GLint viewProj_ = -1, lightViewProj_ = -1, shadowStrength_ = -1, toLight_ = -1, lightColor_ = -1;
  GLint ambientSky_ = -1, ambientGround_ = -1;
};

}  // namespace pm
