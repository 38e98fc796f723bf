#pragma once
#include <cstddef>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/GlProgram.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderStats.h"

namespace pm {

class Font;

// Quads on the GPU: world labels, sprites, particles and the UI share one
// shader (shape by signed distance, text by distance field, icons from the
// icon atlas), one index pattern and a vertex buffer per list.
class QuadRenderer {
 public:
  // One list of quads as last uploaded.
  struct List {
    GLuint vao = 0, vbo = 0;
    size_t capacity = 0;
    size_t quads = 0;
    bool warned = false;  // about too many quads, once
  };

  QuadRenderer() = default;
  ~QuadRenderer();
  QuadRenderer(const QuadRenderer&) = delete;
  QuadRenderer& operator=(const QuadRenderer&) = delete;

  // Needs a current context; false with a reason.
  bool Init(std::string& error);
  void Upload(List& list, const QuadBatch& batch, RenderStats& stats);
  // Uploads the font's atlas when its pixels changed.
  void UseFont(const Font* font, RenderStats& stats);
  // Draws the list with blending as the caller set it.
  void Draw(const List& list, const Matrix4& viewProj, GLuint iconAtlas, RenderStats& stats);

  List world, particles, ui;

 private:
  void InitList(List& list);
  GlProgram program_;
  GLint viewProj_ = -1;
  GLuint indices_ = 0;
  GLuint fontTexture_ = 0;
  const Font* font_ = nullptr;
  uint32_t fontVersion_ = 0;
};

}  // namespace pm
