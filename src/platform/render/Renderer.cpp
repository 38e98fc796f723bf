#include "platform/render/Renderer.h"

#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UiPainter.h"
#include "platform/render/ViewMath.h"

namespace pm {
namespace {

constexpr GLsizei kInstanceStride = sizeof(InstanceData);
constexpr size_t kMaxQuads = 16383;  // 16-bit indices
constexpr int kIconAtlas = 1024;
constexpr int kIconCell = 128;
constexpr int kIconPad = 4;
const Vector3 kIconOrigin(0, -10000, 0);

// The sun when a scene has no Light: high, from the front left of the main view.
Quaternion DefaultSunRotation() { return Quat::Euler(50, 60, 0); }

void SetInstancePointers(int64_t firstInstance) {
  const char* base = reinterpret_cast<const char*>(static_cast<intptr_t>(firstInstance * kInstanceStride));
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + i * sizeof(Vector4));
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (!ready_) return;
  glDeleteBuffers(kMeshKindCount, meshVbo_);
  glDeleteBuffers(kMeshKindCount, meshIbo_);
  ReleaseBatches();
  for (GpuQuads* q : {&worldQuads_, &particleQuads_, &uiQuads_}) {
    glDeleteVertexArrays(1, &q->vao);
    glDeleteBuffers(1, &q->vbo);
  }
  glDeleteBuffers(1, &quadIndices_);
  GLuint textures[] = {shadowTex_, fontTex_, iconTex_};
  glDeleteTextures(3, textures);
  GLuint fbos[] = {shadowFbo_, iconFbo_};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(1, &iconDepth_);
}

bool Renderer::Init(std::string& error) {
  if (!mesh_.Build("mesh", Shaders::kMeshVertex, Shaders::kMeshFragment) ||
      !depth_.Build("shadow", Shaders::kShadowVertex, Shaders::kShadowFragment) ||
      !quad_.Build("quad", Shaders::kQuadVertex, Shaders::kQuadFragment)) {
    error = "shaders do not build (see the log)";
    return false;
  }
  glGenBuffers(kMeshKindCount, meshVbo_);
  glGenBuffers(kMeshKindCount, meshIbo_);
  for (size_t k = 0; k < kMeshKindCount; ++k) {
    IndexedMesh m = ShareCorners(PrimitiveMesh(static_cast<MeshKind>(k)));
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_[k]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.positions.size() * sizeof(Vector3)), m.positions.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_[k]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint16_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    meshIndices_[k] = static_cast<GLsizei>(m.indices.size());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

  // Shadow map: depth texture compared in the shader (filtered lookups).
  shadowSize_ = shadow.resolution;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }

  // Icon atlas: colour texture with mipmaps, rendered through its own framebuffer.
  glGenTextures(1, &iconTex_);
  glBindTexture(GL_TEXTURE_2D, iconTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kIconAtlas, kIconAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenerateMipmap(GL_TEXTURE_2D);
  glGenRenderbuffers(1, &iconDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, iconDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kIconAtlas, kIconAtlas);
  glGenFramebuffers(1, &iconFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, iconFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, iconTex_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, iconDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the icon framebuffer is incomplete";
    return false;
  }
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, iconTex_);
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // One index pattern serves every quad list.
  std::vector<uint16_t> idx;
  idx.reserve(kMaxQuads * 6);
  for (size_t q = 0; q < kMaxQuads; ++q) {
    uint16_t b = static_cast<uint16_t>(q * 4);
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(b + k));
  }
  glGenBuffers(1, &quadIndices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
  for (GpuQuads* q : {&worldQuads_, &particleQuads_, &uiQuads_}) InitQuadVao(*q);
  glBindVertexArray(0);

  font_ = Font::Default();
  ready_ = true;
  return true;
}

void Renderer::InitQuadVao(GpuQuads& q) {
  glGenVertexArrays(1, &q.vao);
  glGenBuffers(1, &q.vbo);
  glBindVertexArray(q.vao);
  glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  const GLsizei stride = sizeof(QuadVertex);
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(QuadVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(QuadVertex, color2)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, localX)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(QuadVertex, radius)));
}

void Renderer::UploadBatches() {
  auto& batches = world_->batches();
  while (gpuBatches_.size() < batches.size()) {
    const size_t index = gpuBatches_.size();
    GpuBatch g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.instances);
    glBindVertexArray(g.vao);
    const size_t mesh = static_cast<size_t>(batches[index].key.mesh);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_[mesh]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_[mesh]);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, g.instances);
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(2 + i);
      glVertexAttribDivisor(2 + i, 1);
    }
    gpuBatches_.push_back(g);
  }
  for (size_t i = 0; i < batches.size(); ++i) {
    RenderBatch& b = batches[i];
    GpuBatch& g = gpuBatches_[i];
    const uint32_t n = static_cast<uint32_t>(b.size());
    if (n > g.capacity) {
      g.capacity = std::max<uint32_t>(64, n + n / 2);
      glBindBuffer(GL_ARRAY_BUFFER, g.instances);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.capacity) * kInstanceStride, nullptr, GL_DYNAMIC_DRAW);
      b.dirtyBegin = 0;
      b.dirtyEnd = n;
    }
    if (b.dirty() && n > 0) {
      uint32_t end = std::min(b.dirtyEnd, n);
      glBindBuffer(GL_ARRAY_BUFFER, g.instances);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(b.dirtyBegin) * kInstanceStride,
                      static_cast<GLsizeiptr>(end - b.dirtyBegin) * kInstanceStride, b.instances.data() + b.dirtyBegin);
      stats_.bytesUploaded += static_cast<size_t>(end - b.dirtyBegin) * kInstanceStride;
    }
    b.ClearDirty();
  }
}

void Renderer::UploadQuads(GpuQuads& q, const QuadBatch& batch) {
  size_t quads = std::min(batch.quadCount(), kMaxQuads);
  if (batch.quadCount() > kMaxQuads && !q.warned) {
    q.warned = true;
    Log::Warning("Renderer: ", batch.quadCount(), " quads in one list; drawing the first ", kMaxQuads);
  }
  size_t bytes = quads * 4 * sizeof(QuadVertex);
  glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
  if (bytes > q.capacity) {
    q.capacity = std::max<size_t>(bytes + bytes / 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices().data());
  stats_.bytesUploaded += bytes;
  q.quads = quads;
}

void Renderer::EnsureFontTexture() {
  if (!font_ || font_->version() == fontVersion_) return;
  if (!fontTex_) glGenTextures(1, &fontTex_);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), font_->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font_->atlas().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  fontVersion_ = font_->version();
  stats_.bytesUploaded += font_->atlas().size();
}

void Renderer::LightFor(const Camera& cam, Frame& f) {
  const Light* light = Light::main();
  Quaternion rot = light ? light->node()->rotation() : DefaultSunRotation();
  f.toLight = -(rot * Vec::forward);
  float intensity = light ? light->intensity : 1.0f;
  Vector4 color = light ? light->color : Vector4(1.0f, 0.97f, 0.9f, 1.0f);
  f.lightColor = Vector3(color) * intensity * 0.55f;
  Light defaults;
  f.ambientSky = Vector3(light ? light->ambient : defaults.ambient) * 0.85f;
  f.ambientGround = Vector3(light ? light->ambientGround : defaults.ambientGround) * 0.85f;
  f.shadowStrength = light ? light->shadowStrength : defaults.shadowStrength;
  f.lightViewProj = FitShadow(cam, rot, shadow);
}

void Renderer::ShadowPass(const Frame& f) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("u_lightViewProj"), 1, GL_FALSE, &f.lightViewProj[0][0]);
  Frustum frustum = Frustum::FromMatrix(f.lightViewProj);
  auto& batches = world_->batches();
  for (size_t i = 0; i < batches.size(); ++i)
    if (batches[i].key.castShadows && batches[i].key.material == MaterialKind::Opaque) DrawBatch(i, frustum);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawBatch(size_t index, const Frustum& frustum) {
  const RenderBatch& b = world_->batches()[index];
  if (b.size() == 0) return;
  RenderWorld::Cull(b, frustum, mergeGap, runs_);
  if (runs_.empty()) return;
  GpuBatch& g = gpuBatches_[index];
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  const GLsizei indices = meshIndices_[static_cast<size_t>(b.key.mesh)];
  for (const InstanceRun& r : runs_) {
    if (g.boundOffset != r.begin) {
      SetInstancePointers(r.begin);
      g.boundOffset = r.begin;
    }
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(r.end - r.begin));
    ++stats_.drawCalls;
    stats_.instancesDrawn += static_cast<int>(r.end - r.begin);
  }
}

void Renderer::DrawMeshes(const Frame& f, MaterialKind material, const Frustum& frustum) {
  mesh_.Use();
  glUniformMatrix4fv(mesh_.Uniform("u_viewProj"), 1, GL_FALSE, &f.viewProj[0][0]);
  glUniformMatrix4fv(mesh_.Uniform("u_lightViewProj"), 1, GL_FALSE, &f.lightViewProj[0][0]);
  glUniform1f(mesh_.Uniform("u_normalOffset"), 0.03f);
  glUniform1f(mesh_.Uniform("u_shadowTexel"), 1.0f / static_cast<float>(shadowSize_));
  glUniform1f(mesh_.Uniform("u_shadowStrength"), f.shadowStrength);
  glUniform3fv(mesh_.Uniform("u_toLight"), 1, &f.toLight[0]);
  glUniform3fv(mesh_.Uniform("u_lightColor"), 1, &f.lightColor[0]);
  glUniform3fv(mesh_.Uniform("u_ambientSky"), 1, &f.ambientSky[0]);
  glUniform3fv(mesh_.Uniform("u_ambientGround"), 1, &f.ambientGround[0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(mesh_.Uniform("u_shadowMap"), 0);
  auto& batches = world_->batches();
  for (size_t i = 0; i < batches.size(); ++i)
    if (batches[i].key.material == material) DrawBatch(i, frustum);
}

void Renderer::DrawQuads(GpuQuads& q, const Matrix4& viewProj, float alpha) {
  if (q.quads == 0) return;
  quad_.Use();
  glUniformMatrix4fv(quad_.Uniform("u_viewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniform1f(quad_.Uniform("u_alpha"), alpha);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, iconTex_);
  glUniform1i(quad_.Uniform("u_icons"), 1);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, fontTex_ ? fontTex_ : iconTex_);
  glUniform1i(quad_.Uniform("u_font"), 2);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(q.vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(q.quads * 6), GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
}

void Renderer::BuildWorldQuads(const Camera& cam) {
  auto& texts = world_->texts;
  auto& sprites = world_->sprites;
  const Quaternion camRot = cam.node()->rotation();
  uint64_t sig = Mix(Mix(texts.version, sprites.version), Sprites::Get().version());
  sig = Mix(sig, reinterpret_cast<uintptr_t>(font_));
  bool anyBillboard = false;
  for (TextMesh* t : texts.items) {
    sig = Mix(Mix(sig, t->contentVersion()), t->node()->transformVersion());
    anyBillboard |= t->billboard();
  }
  for (SpriteRenderer* s : sprites.items) {
    sig = Mix(Mix(sig, s->contentVersion()), s->node()->transformVersion());
    anyBillboard |= s->billboard();
  }
  if (anyBillboard)
    for (int i = 0; i < 4; ++i) sig = Mix(sig, Bits(camRot[i]));
  if (sig == worldSignature_ && worldQuads_.quads == worldBatch_.quadCount()) return;
  worldSignature_ = sig;

  worldBatch_.Clear();
  const Vector3 camRight = camRot * Vec::right, camUp = camRot * Vec::up;
  for (TextMesh* t : texts.items) {
    if (!font_ || t->text().empty()) continue;
    const Node* n = t->node();
    Vector3 scale = n->lossyScale();
    Vector3 ax = t->billboard() ? camRight * scale.x : n->right() * scale.x;
    Vector3 ay = t->billboard() ? camUp * scale.y : n->up() * scale.y;
    glyphs_.clear();
    TextLayoutParams p;
    p.size = t->size();
    p.hAlign = t->hAlign();
    p.vAlign = t->vAlign();
    font_->Layout(t->text(), {0, 0}, p, glyphs_);
    QuadStyle style;
    style.color = t->color();
    style.outlineColor = t->outlineColor();
    style.outline = t->outlineWidth();
    worldBatch_.AddText(glyphs_, n->position(), ax, ay, style);
  }
  for (SpriteRenderer* s : sprites.items) {
    const Node* n = s->node();
    QuadStyle style;
    style.color = s->color();
    if (const SpriteInfo* info = Sprites::Get().Find(s->sprite())) {
      if (info->shape == SpriteShape::Icon && !info->ready) continue;
      style.mode = info->shape == SpriteShape::Icon ? QuadMode::Icon
                   : info->shape == SpriteShape::Circle ? QuadMode::Circle
                                                        : QuadMode::Rect;
      style.uvMin = info->uvMin;
      style.uvMax = info->uvMax;
    }
    Vector3 scale = n->lossyScale();
    Vector3 ax = s->billboard() ? camRight * scale.x : n->right() * scale.x;
    Vector3 ay = s->billboard() ? camUp * scale.y : n->up() * scale.y;
    worldBatch_.Add(n->position(), ax, ay, {s->size() * 0.5f, s->size() * 0.5f}, style);
  }
  UploadQuads(worldQuads_, worldBatch_);
}

void Renderer::BuildParticles(const Camera& cam) {
  particleBatch_.Clear();
  const Quaternion camRot = cam.node()->rotation();
  const Vector3 right = camRot * Vec::right, up = camRot * Vec::up;
  QuadStyle style;
  style.mode = QuadMode::Particle;
  for (ParticleSystem* ps : world_->particles.items)
    for (const auto& p : ps->particles()) {
      style.color = ps->ColorOf(p);
      float half = ps->SizeOf(p) * 0.5f;
      particleBatch_.Add(ps->WorldPosition(p), right, up, {half, half}, style);
    }
  if (particleBatch_.quadCount() > 0 || particleQuads_.quads > 0) UploadQuads(particleQuads_, particleBatch_);
}

void Renderer::DrawCamera(const Camera& cam, bool first, int width, int height, GLuint fbo) {
  Frame f;
  f.viewProj = cam.viewProjection();
  LightFor(cam, f);
  if (first) ShadowPass(f);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  if (first) {
    glClearColor(cam.clearColor.x, cam.clearColor.y, cam.clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  Frustum frustum = Frustum::FromMatrix(f.viewProj);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawMeshes(f, MaterialKind::Opaque, frustum);

  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(f, MaterialKind::Transparent, frustum);
  if (first) {
    BuildWorldQuads(cam);
    BuildParticles(cam);
  }
  DrawQuads(worldQuads_, f.viewProj, 1.0f);
  DrawQuads(particleQuads_, f.viewProj, 1.0f);
  glDepthMask(GL_TRUE);
}

bool Renderer::BakeIcon(const std::string& name, const std::string& prefab, int cell) {
  Node* root = Resources::Instantiate(prefab);
  if (!root) {
    Log::Error("Renderer: icon \"", name, "\": cannot build prefab \"", prefab, "\"");
    return false;
  }
  root->SetPosition(kIconOrigin);
  std::vector<MeshRenderer*> parts;
  root->GetComponentsInChildren(parts);
  RenderWorld& world = *world_;
  world.Sync();
  // Frame the model tightly: its parts' boxes in the icon camera's view.
  const Quaternion rot = Quat::Euler(30, 30, 0);
  const Matrix4 view = ViewMath::View(kIconOrigin, rot);
  Vector3 lo(1e30f), hi(-1e30f);
  for (MeshRenderer* r : parts) {
    if (r->batchIndex() < 0) continue;
    const MeshData& mesh = PrimitiveMesh(r->mesh());
    const Matrix4 toView = view * r->node()->localToWorld();
    for (int k = 0; k < 8; ++k) {
      Vector3 c((k & 1) ? mesh.boundsMax.x : mesh.boundsMin.x, (k & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                (k & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
      Vector3 v(toView * Vector4(c, 1.0f));
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  }
  bool drawn = false;
  if (lo.x <= hi.x) {
    UploadBatches();
    Vector2 mid((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * 1.04f;
    Frame f;
    // Eye space looks down -z: the model lies between -hi.z and -lo.z.
    f.viewProj = glm::ortho(mid.x - half, mid.x + half, mid.y - half, mid.y + half, -hi.z - 1.0f, -lo.z + 1.0f) * view;
    f.lightViewProj = Matrix4(1.0f);
    f.toLight = Vec::Normalized(Vector3(-0.4f, 0.8f, -0.45f));
    f.lightColor = Vector3(0.55f);
    f.ambientSky = Vector3(0.62f);
    f.ambientGround = Vector3(0.45f);
    f.shadowStrength = 0;
    int cx = cell % (kIconAtlas / kIconCell), cy = cell / (kIconAtlas / kIconCell);
    glBindFramebuffer(GL_FRAMEBUFFER, iconFbo_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(cx * kIconCell, cy * kIconCell, kIconCell, kIconCell);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(cx * kIconCell + kIconPad, cy * kIconCell + kIconPad, kIconCell - 2 * kIconPad, kIconCell - 2 * kIconPad);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    Frustum frustum = Frustum::FromMatrix(f.viewProj);
    DrawMeshes(f, MaterialKind::Opaque, frustum);
    glEnable(GL_BLEND);
    DrawMeshes(f, MaterialKind::Transparent, frustum);
    float inv = 1.0f / kIconAtlas;
    Sprites::Get().SetIconCell(name, Vector2((cx * kIconCell + kIconPad) * inv, (cy * kIconCell + kIconPad) * inv),
                               Vector2(((cx + 1) * kIconCell - kIconPad) * inv, ((cy + 1) * kIconCell - kIconPad) * inv));
    drawn = true;
  } else {
    Log::Error("Renderer: icon \"", name, "\": prefab \"", prefab, "\" has no MeshRenderer to draw");
  }
  Engine::Get().DestroyNow(root);
  return drawn;
}

bool Renderer::BakePendingIcons() {
  Sprites& sprites = Sprites::Get();
  if (sprites.generation() != spriteGeneration_) {
    spriteGeneration_ = sprites.generation();
    iconCells_ = 0;
  }
  if (sprites.pendingIcons().empty()) return false;
  auto pending = std::move(sprites.pendingIcons());
  sprites.pendingIcons().clear();
  const int capacity = (kIconAtlas / kIconCell) * (kIconAtlas / kIconCell);
  for (auto& req : pending) {
    if (iconCells_ >= capacity) {
      Log::Error("Renderer: the icon atlas is full; icon \"", req.name, "\" is not drawn");
      continue;
    }
    if (BakeIcon(req.name, req.prefab, iconCells_)) {
      ++iconCells_;
      ++stats_.iconsBaked;
    }
  }
  glBindTexture(GL_TEXTURE_2D, iconTex_);
  glGenerateMipmap(GL_TEXTURE_2D);
  return true;
}

void Renderer::ReleaseBatches() {
  for (auto& g : gpuBatches_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.instances);
  }
  gpuBatches_.clear();
  worldSignature_ = 0;
}

void Renderer::Render(int width, int height, GLuint fbo) {
  if (!ready_ || !Engine::Current()) return;
  stats_ = {};
  world_ = &Engine::Current()->GetSystem<RenderWorld>();
  if (world_->id() != worldId_) {
    // A new engine (a restart): its batches start over.
    ReleaseBatches();
    worldId_ = world_->id();
  }
  stats_.slotsRepacked = world_->Sync();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Icons named for the first time this frame are baked before anything uses them.
  uiBatch_.Clear();
  PaintUi(uiBatch_, font_, width, height, glyphs_);
  for (SpriteRenderer* s : world_->sprites.items) Sprites::Get().Find(s->sprite());
  if (BakePendingIcons()) {
    uiBatch_.Clear();
    PaintUi(uiBatch_, font_, width, height, glyphs_);
  }
  UploadBatches();
  EnsureFontTexture();

  const auto& cameras = world_->cameras.items;
  if (cameras.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool first = true;
  for (const Camera* cam : cameras) {
    DrawCamera(*cam, first, width, height, fbo);
    first = false;
  }

  // UI on top, in screen pixels.
  const auto& v = uiBatch_.vertices();
  if (v.size() != uiUploaded_.size() ||
      (!v.empty() && std::memcmp(v.data(), uiUploaded_.data(), v.size() * sizeof(QuadVertex)) != 0)) {
    UploadQuads(uiQuads_, uiBatch_);
    uiUploaded_ = v;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
  DrawQuads(uiQuads_, ortho, 1.0f);
  glBindVertexArray(0);
}

}  // namespace pm
