#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/GlProgram.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShadowFit.h"

namespace pm {

class Camera;
class Font;

// Draws the current engine's world and UI with OpenGL ES 3 / WebGL 2.
// Shells call Render after each frame with the GL context current. Only
// what changed since the last frame is uploaded: instance slots whose
// transform or colour moved, label geometry when a label changed, UI
// vertices when the UI looks different.
class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int instancesDrawn = 0;
    size_t bytesUploaded = 0;
    size_t slotsRepacked = 0;
    int iconsBaked = 0;
  };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL ES 3 context; false with a reason.
  bool Init(std::string& error);
  // Draws every camera, then the UI, into framebuffer `fbo` (w × h pixels).
  void Render(int width, int height, GLuint fbo = 0);
  const Stats& stats() const { return stats_; }
  ShadowSettings shadow;
  // Batches whose hidden instances between visible ones are still drawn.
  uint32_t mergeGap = 16;

 private:
  struct GpuBatch {
    GLuint vao = 0, instances = 0;
    uint32_t capacity = 0;
    int64_t boundOffset = -1;
  };
  struct GpuQuads {
    GLuint vao = 0, vbo = 0;
    size_t capacity = 0;
    size_t quads = 0;
    bool warned = false;  // about too many quads, once
  };
  struct Frame {
    Matrix4 viewProj, lightViewProj;
    Vector3 toLight, lightColor, ambientSky, ambientGround;
    float shadowStrength = 0;
  };

  void UploadBatches();
  void UploadQuads(GpuQuads& q, const QuadBatch& batch);
  void EnsureFontTexture();
  bool BakePendingIcons();  // true when any was drawn
  bool BakeIcon(const std::string& name, const std::string& prefab, int cell);
  void LightFor(const Camera& cam, Frame& f);
  void ShadowPass(const Frame& f);
  void DrawMeshes(const Frame& f, MaterialKind material, const Frustum& frustum);
  void DrawBatch(size_t index, const Frustum& frustum);
  void DrawQuads(GpuQuads& q, const Matrix4& viewProj, float alpha);
  void DrawCamera(const Camera& cam, bool first, int width, int height, GLuint fbo);
  void BuildWorldQuads(const Camera& cam);
  void BuildParticles(const Camera& cam);
  void InitQuadVao(GpuQuads& q);
  void ReleaseBatches();

  bool ready_ = false;
  RenderWorld* world_ = nullptr;
  uint64_t worldId_ = 0;
  Stats stats_;
  GlProgram mesh_, depth_, quad_;
  GLuint meshVbo_[kMeshKindCount] = {};
  GLuint meshIbo_[kMeshKindCount] = {};
  GLsizei meshIndices_[kMeshKindCount] = {};
  std::vector<GpuBatch> gpuBatches_;
  std::vector<InstanceRun> runs_;
  GLuint shadowTex_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  GLuint quadIndices_ = 0;
  GpuQuads worldQuads_, particleQuads_, uiQuads_;
  QuadBatch worldBatch_, particleBatch_, uiBatch_;
  std::vector<QuadVertex> uiUploaded_;
  uint64_t worldSignature_ = 0;
  std::vector<struct GlyphQuad> glyphs_;
  GLuint fontTex_ = 0;
  uint32_t fontVersion_ = 0;
  const Font* font_ = nullptr;
  GLuint iconTex_ = 0, iconFbo_ = 0, iconDepth_ = 0;
  int iconCells_ = 0;
  uint32_t spriteGeneration_ = UINT32_MAX;
};

}  // namespace pm
