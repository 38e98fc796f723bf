/*
 * Owns a depth-only framebuffer and the program that fills it from the light's view. Init must
 * succeed before Draw, which leaves its texture ready for the mesh shader's compared lookups. The
 * GL objects are deleted with the class, so the context must still be current then.
 */
#include "platform/render/ShadowMap.h"

#include "platform/render/GlTexture.h"
#include "platform/render/Shaders.h"

namespace pm {

ShadowMap::~ShadowMap() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

bool ShadowMap::Init(int resolution, std::string& error) {
  if (!depth_.Build("shadow", Shaders::kShadowVertex, Shaders::kShadowFragment)) {
    error = "the shadow shader does not build (see the log)";
    return false;
  }
  lightViewProj_ = depth_.Locate("u_lightViewProj");
  size_ = resolution;
  glGenTextures(1, &texture_);
  DefineTexture(texture_, GL_DEPTH_COMPONENT24, size_, size_, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr, GL_LINEAR);
  // With comparison on, a lookup returns 1 where the tested depth is no farther than the stored
  // one, meaning lit. These calls act on the bound texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  // There is no colour attachment, so colour output and reads are switched off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the shadow map framebuffer is incomplete";
  return complete;
}

void ShadowMap::Draw(GpuBatches& gpu, const std::vector<RenderBatch>& batches, const Matrix4& lightViewProj,
                     uint32_t mergeGap, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more on steep slopes, so surfaces do not shadow
  // themselves.
  glPolygonOffset(2.0f, 4.0f);
  depth_.Use();
  glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, &lightViewProj[0][0]);
  gpu.Draw(batches, GpuBatches::Set::ShadowCasters, Frustum::FromMatrix(lightViewProj), mergeGap, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace pm
