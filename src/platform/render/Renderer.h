#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuBatches.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/MeshShader.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/QuadRenderer.h"
#include "platform/render/RenderStats.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/WorldQuads.h"

namespace pm {

class Camera;
class Font;
struct GlyphQuad;

// Draws the current engine's world and UI with OpenGL ES 3 / WebGL 2.
// Shells call Render after each frame with the GL context current. Only
// what changed since the last frame is uploaded: instance slots whose
// transform or colour moved, label geometry when a label changed, UI
// vertices when the UI looks different. Rendering only reads the world;
// icons are baked at the end of engine frames (IconBaker.h).
class Renderer {
 public:
  using Stats = RenderStats;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL ES 3 context; false with a reason. The renderer's
  // icon atlas paints the process's icons until the renderer is destroyed.
  bool Init(std::string& error);
  // Draws every camera, then the UI, into framebuffer `fbo` (w × h pixels).
  void Render(int width, int height, GLuint fbo = 0);
  const Stats& stats() const { return stats_; }
  ShadowSettings shadow;
  // Batches whose hidden instances between visible ones are still drawn.
  uint32_t mergeGap = 16;

 private:
  void SelectWorld();
  void DrawCamera(const Camera& cam, bool first, int width, int height, GLuint fbo);
  void DrawUi(int width, int height, GLuint fbo);
  void DrawOverUi(const Camera& cam, int width, int height, GLuint fbo);

  bool ready_ = false;
  RenderWorld* world_ = nullptr;
  uint64_t worldId_ = 0;
  Stats stats_;
  const Font* font_ = nullptr;
  GpuBatches batches_;
  MeshShader meshShader_;
  ShadowMap shadowMap_;
  Matrix4 firstLightViewProj_{1.0f};  // the shadow map's view, for the cameras after the first
  QuadRenderer quads_;
  std::unique_ptr<IconAtlas> icons_;
  WorldQuads worldQuads_;
  QuadBatch particleBatch_, uiBatch_;
  std::vector<QuadVertex> uiUploaded_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace pm
