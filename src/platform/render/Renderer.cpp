/*
 * Draws a frame from the current engine's world: Render brings the instance slots up to date and
 * uploads them, then draws the ordinary cameras, the UI, and last the cameras that lie over the
 * UI. DrawCamera serves both kinds of camera; its `first` flag picks the one that fills the shadow
 * map, clears the colour and builds the labels and particles the later ones reuse. GL state
 * carries over from one pass to the next, so the order of the state calls matters.
 */
#include "platform/render/Renderer.h"

#include <cmath>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/UiPainter.h"

namespace pm {

// Defined here because the header only forward-declares GlyphQuad, and destroying a vector of it
// needs the complete type.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
  // The shadow map comes first: the mesh shader is built for its resolution and the icon atlas
  // takes its texture. `ready_` is set last, so after a failure Render stays a no-op.
  if (!shadowMap_.Init(shadow.resolution, error) || !quads_.Init(error)) return false;
  if (!meshShader_.Build(shadowMap_.resolution())) {
    error = "the mesh shader does not build (see the log)";
    return false;
  }
  batches_.Init();
  icons_ = std::make_unique<IconAtlas>(batches_, meshShader_, shadowMap_.texture());
  if (!icons_->Init(error)) return false;
  font_ = Font::Default();
  ready_ = true;
  return true;
}

void Renderer::SelectWorld() {
  world_ = &Engine::Current()->GetSystem<RenderWorld>();
  // Compares ids, not addresses, since a new world may be allocated where the old one was.
  if (world_->id() == worldId_) return;
  // A new engine (a restart): its batches start over.
  batches_.Release();
  worldQuads_.Invalidate();
  worldId_ = world_->id();
}

void Renderer::Render(int width, int height, GLuint fbo) {
  if (!ready_ || !Engine::Current()) return;
  stats_ = {};
  stats_.iconsBaked = icons_->TakePainted();
  SelectWorld();
  // Sync has to run before the upload below, or moved nodes would be drawn at their old place.
  stats_.slotsRepacked = world_->Sync();
  // Set again each frame, because DrawUi leaves the depth test off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  batches_.Upload(world_->batches(), stats_);
  quads_.UseFont(font_, stats_);
  icons_->Refresh();

  const auto& cameras = world_->cameras.items;
  if (cameras.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool first = true;
  for (const Camera* cam : cameras) {
    if (cam->overUi) continue;
    DrawCamera(*cam, first, width, height, fbo);
    first = false;
  }
  DrawUi(width, height, fbo);
  for (const Camera* cam : cameras)
    if (cam->overUi) DrawOverUi(*cam, width, height, fbo);
  glBindVertexArray(0);
}

void Renderer::DrawCamera(const Camera& cam, bool first, int width, int height, GLuint fbo) {
  LitView view = LightView(cam, shadow);
  // The shadow map holds what the first camera sees: later cameras look it
  // up as it was drawn (what lies outside it is lit).
  if (first) {
    shadowMap_.Draw(batches_, world_->batches(), view.lightViewProj, mergeGap, stats_);
    firstLightViewProj_ = view.lightViewProj;
  } else {
    view.lightViewProj = firstLightViewProj_;
  }

  // Needed even if the caller had bound `fbo`: drawing the shadow map leaves its own framebuffer
  // bound.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  if (first) {
    glClearColor(cam.clearColor.x, cam.clearColor.y, cam.clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the colours drawn so far, while geometry of earlier cameras no longer hides this
    // one's.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const Frustum frustum = Frustum::FromMatrix(view.viewProj);
  meshShader_.Use(view, shadowMap_.texture());
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  batches_.Draw(world_->batches(), GpuBatches::Set::Opaque, frustum, mergeGap, stats_);

  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it adds up as coverage: 0.5 over an opaque pixel gives 0.5 +
  // 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  batches_.Draw(world_->batches(), GpuBatches::Set::Transparent, frustum, mergeGap, stats_);
  // Labels, sprites and particles face the first camera.
  if (first) {
    if (worldQuads_.Build(*world_, cam, font_)) quads_.Upload(quads_.world, worldQuads_.batch(), stats_);
    BuildParticleQuads(*world_, cam, particleBatch_);
    // An empty batch is still uploaded once after a filled one, otherwise the last particles would
    // stay on screen.
    if (particleBatch_.quadCount() > 0 || quads_.particles.quads > 0)
      quads_.Upload(quads_.particles, particleBatch_, stats_);
  }
  quads_.Draw(quads_.world, view.viewProj, icons_->texture(), stats_);
  quads_.Draw(quads_.particles, view.viewProj, icons_->texture(), stats_);
  // glClear obeys the depth mask, so the next depth clear would do nothing with writes left off.
  glDepthMask(GL_TRUE);
}

// A camera over the UI draws the world once per window, clipped to it.
void Renderer::DrawOverUi(const Camera& cam, int width, int height, GLuint fbo) {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  for (const Rect& w : cam.windows) {
    // Rounds outwards to whole pixels: x 10.4 with width 5.2 ends at 15.6, giving x = 10 and wd =
    // 6. The scissor also confines DrawCamera's depth clear to the window.
    int x = static_cast<int>(std::floor(w.x)), y = static_cast<int>(std::floor(w.y));
    int wd = static_cast<int>(std::ceil(w.x + w.width)) - x, ht = static_cast<int>(std::ceil(w.y + w.height)) - y;
    if (wd <= 0 || ht <= 0) continue;
    glScissor(x, y, wd, ht);
    DrawCamera(cam, false, width, height, fbo);
  }
  glDisable(GL_SCISSOR_TEST);
}

// UI on top, in screen pixels; uploaded only when it looks different.
void Renderer::DrawUi(int width, int height, GLuint fbo) {
  uiBatch_.Clear();
  PaintUi(uiBatch_, font_, width, height, glyphs_);
  const auto& v = uiBatch_.vertices();
  // The size is compared first so that memcmp never reads past the shorter buffer.
  if (v.size() != uiUploaded_.size() ||
      (!v.empty() && std::memcmp(v.data(), uiUploaded_.data(), v.size() * sizeof(QuadVertex)) != 0)) {
    quads_.Upload(quads_.ui, uiBatch_, stats_);
    uiUploaded_ = v;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  quads_.Draw(quads_.ui, ortho, icons_->texture(), stats_);
}

}  // namespace pm
