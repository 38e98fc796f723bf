/*
 * Paints small pictures of models into the cells of one shared texture and reports where each
 * landed. Init builds the texture, its framebuffer and an instance buffer, then installs the atlas
 * as the icon painter. Paint takes the next cell, draws the opaque parts and then the see-through
 * ones, and marks the mipmaps stale; Refresh must run before the atlas is sampled. The meshes and
 * the shader are borrowed, so they must outlive the atlas.
 */
#include "platform/render/IconAtlas.h"

#include "platform/engine/Node.h"
#include "platform/render/GlTexture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprites.h"

namespace pm {
namespace {
constexpr int kAtlas = 1024;
constexpr int kCell = 128;
constexpr int kPad = 4;
// 1024 / 128 gives 8 cells per row, 64 in all.
constexpr int kPerRow = kAtlas / kCell;
constexpr int kCapacity = kPerRow * kPerRow;

// A fixed light from the upper left, so icons look alike whatever the scene's own light is. Shadow
// strength is zero, and lightViewProj keeps its default.
LitView StudioLight(const Matrix4& viewProj) {
  LitView v;
  v.viewProj = viewProj;
  v.toLight = Vec::Normalized(Vector3(-0.4f, 0.8f, -0.45f));
  v.lightColor = Vector3(0.55f);
  v.ambientSky = Vector3(0.62f);
  v.ambientGround = Vector3(0.45f);
  v.shadowStrength = 0;
  return v;
}
}  // namespace

IconAtlas::~IconAtlas() {
  // Only unhooks itself, as another painter may have been installed since.
  if (Sprites::Get().iconPainter() == this) Sprites::Get().SetIconPainter(nullptr);
  if (!texture_) return;
  glDeleteTextures(1, &texture_);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &instances_);
}

bool IconAtlas::Init(std::string& error) {
  glGenTextures(1, &texture_);
  DefineTexture(texture_, GL_RGBA8, kAtlas, kAtlas, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, GL_LINEAR_MIPMAP_LINEAR);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kAtlas, kAtlas);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    error = "the icon framebuffer is incomplete";
    return false;
  }
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Acts on the atlas because DefineTexture left it bound. The mipmaps start out transparent like
  // level 0.
  glGenerateMipmap(GL_TEXTURE_2D);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &instances_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  EnableInstanceAttributes();
  glBindVertexArray(0);
  // Comes last, so an atlas whose framebuffer failed is never offered as a painter.
  Sprites::Get().SetIconPainter(this);
  return true;
}

bool IconAtlas::Paint(const std::vector<MeshRenderer*>& parts, const Matrix4& viewProj, Vector2& uvMin,
                      Vector2& uvMax) {
  // A new process state defines its icons afresh: the atlas starts over.
  if (Sprites::Get().generation() != generation_) {
    generation_ = Sprites::Get().generation();
    // Cells are handed out again from the first; old pixels stay until Paint clears their cell.
    cells_ = 0;
  }
  if (cells_ >= kCapacity) return false;
  const int cx = cells_ % kPerRow, cy = cells_ / kPerRow;
  ++cells_;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // glClear ignores the viewport but obeys the scissor box; without it, each new icon would wipe
  // the whole atlas.
  glEnable(GL_SCISSOR_TEST);
  glScissor(cx * kCell, cy * kCell, kCell, kCell);
  glClearColor(0, 0, 0, 0);
  // Clearing depth has no effect while depth writes are off, so they are switched on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // The model is drawn 4 pixels inside the cell. The transparent rim keeps linear filtering from
  // picking up the neighbouring icon.
  glViewport(cx * kCell + kPad, cy * kCell + kPad, kCell - 2 * kPad, kCell - 2 * kPad);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  shader_.Use(StudioLight(viewProj), shadowMap_);
  glBindVertexArray(vao_);
  DrawParts(parts, false);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that it adds up as coverage. A part with alpha 0.5 over the
  // empty cell stores 0.5; with GL_SRC_ALPHA for both it would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawParts(parts, true);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const float inv = 1.0f / kAtlas;
  // The corners leave out the rim. The tenth icon has cx = 1 and cy = 1, so both axes run from
  // 132/1024 to 252/1024.
  uvMin = Vector2((cx * kCell + kPad) * inv, (cy * kCell + kPad) * inv);
  uvMax = Vector2(((cx + 1) * kCell - kPad) * inv, ((cy + 1) * kCell - kPad) * inv);
  ++painted_;
  stale_ = true;
  return true;
}

// One instanced draw per mesh kind among the parts of this material.
void IconAtlas::DrawParts(const std::vector<MeshRenderer*>& parts, bool transparent) {
  for (size_t k = 0; k < kMeshKindCount; ++k) {
    const MeshKind kind = static_cast<MeshKind>(k);
    scratch_.clear();
    for (const MeshRenderer* r : parts)
      if (r->batchIndex() >= 0 && r->mesh() == kind &&
          (BatchKeyFor(*r).material == MaterialKind::Transparent) == transparent)
        scratch_.push_back(PackInstance(r->node()->localToWorld(), r->color()));
    if (scratch_.empty()) continue;
    meshes_.BindMesh(kind);
    // BindMesh has just bound the mesh's vertex buffer, so the instance buffer must be bound again
    // before the upload and the attribute pointers.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(InstanceData)), scratch_.data(),
                 GL_STREAM_DRAW);
    SetInstanceAttributes(0);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_.indexCount(kind), GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(scratch_.size()));
  }
}

void IconAtlas::Refresh() {
  // Several icons painted in a row cost one mipmap rebuild, not one each.
  if (!stale_) return;
  stale_ = false;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glGenerateMipmap(GL_TEXTURE_2D);
}

int IconAtlas::TakePainted() {
  int n = painted_;
  painted_ = 0;
  return n;
}

}  // namespace pm
