/*
 * Draws batches of quads with one shader, one static index buffer and a growing vertex buffer per
 * list. Init must succeed first; after that Upload copies a batch into a list, UseFont refreshes
 * the glyph texture, and Draw issues one call for whatever the list last received. A list can be
 * drawn repeatedly without another upload.
 */
#include "platform/render/QuadRenderer.h"

#include <cstddef>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Font.h"
#include "platform/render/GlTexture.h"
#include "platform/render/Shaders.h"

namespace pm {
namespace {
// The last quad ends at vertex 65531, which fits 16 bits and stays clear of 65535, the index that
// fixed-index primitive restart reserves.
constexpr size_t kMaxQuads = 16383;  // 16-bit indices
constexpr GLint kIconUnit = 1, kFontUnit = 2;

// One channel: the font's distance field.
void SetAtlas(GLuint texture, int w, int h, const uint8_t* pixels) {
  DefineTexture(texture, GL_R8, w, h, GL_RED, GL_UNSIGNED_BYTE, pixels, GL_LINEAR);
}

// One vertex input. The four floats read from localX also take in localY, halfW and halfH, and
// those from radius take in mode, fill and outline, so these QuadVertex fields must stay adjacent
// and in order.
struct Attribute {
  GLint size;
  GLenum type;
  GLboolean normalized;
  size_t offset;
};
// Locations 0..5 of the quad shader.
const Attribute kAttributes[] = {{3, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, x)},
                                 {2, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, u)},
                                 {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(QuadVertex, color)},
                                 {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(QuadVertex, color2)},
                                 {4, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, localX)},
                                 {4, GL_FLOAT, GL_FALSE, offsetof(QuadVertex, radius)}};
}  // namespace

// Needs the GL context current if anything was created; names still 0 are skipped, so a renderer
// that never finished Init can be destroyed.
QuadRenderer::~QuadRenderer() {
  for (List* l : {&world, &particles, &ui}) {
    if (l->vao) glDeleteVertexArrays(1, &l->vao);
    if (l->vbo) glDeleteBuffers(1, &l->vbo);
  }
  if (indices_) glDeleteBuffers(1, &indices_);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

bool QuadRenderer::Init(std::string& error) {
  if (!program_.Build("quad", Shaders::kQuadVertex, Shaders::kQuadFragment)) {
    error = "the quad shader does not build (see the log)";
    return false;
  }
  viewProj_ = program_.Locate("u_viewProj");
  // glUniform calls act on the program in use. The values stay with the program, so Draw need not
  // set them again.
  program_.Use();
  glUniform1i(program_.Locate("u_icons"), kIconUnit);
  glUniform1i(program_.Locate("u_font"), kFontUnit);
  glUniform1f(program_.Locate("u_alpha"), 1.0f);

  // One index pattern serves every list.
  std::vector<uint16_t> idx;
  idx.reserve(kMaxQuads * 6);
  for (size_t q = 0; q < kMaxQuads; ++q) {
    const uint16_t b = static_cast<uint16_t>(q * 4);
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(b + k));
  }
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
  for (List* l : {&world, &particles, &ui}) InitList(*l);
  // The element buffer binding is part of the vertex array, so unbinding keeps later binds from
  // altering the last list.
  glBindVertexArray(0);
  // Until a font arrives the font unit samples one empty texel.
  const uint8_t empty = 0;
  glGenTextures(1, &fontTexture_);
  SetAtlas(fontTexture_, 1, 1, &empty);
  return true;
}

void QuadRenderer::InitList(List& q) {
  glGenVertexArrays(1, &q.vao);
  glGenBuffers(1, &q.vbo);
  glBindVertexArray(q.vao);
  glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
  // Recorded in the bound vertex array, which is why Draw binds only the array and no index
  // buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  for (GLuint i = 0; i < std::size(kAttributes); ++i) {
    const Attribute& a = kAttributes[i];
    glEnableVertexAttribArray(i);
    // Captures the buffer now bound to GL_ARRAY_BUFFER; the pointer argument is a byte offset into
    // it.
    glVertexAttribPointer(i, a.size, a.type, a.normalized, sizeof(QuadVertex), reinterpret_cast<const void*>(a.offset));
  }
}

void QuadRenderer::Upload(List& q, const QuadBatch& batch, RenderStats& stats) {
  // Quads past the limit are cut off, since the shared index pattern does not reach them.
  const size_t quads = std::min(batch.quadCount(), kMaxQuads);
  if (batch.quadCount() > kMaxQuads && !q.warned) {
    q.warned = true;
    Log::Warning("Renderer: ", batch.quadCount(), " quads in one list; drawing the first ", kMaxQuads);
  }
  const size_t bytes = quads * 4 * sizeof(QuadVertex);
  glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
  if (bytes > q.capacity) {
    // Grows with half as much to spare, so a slowly growing list does not reallocate each time:
    // 400 quads take 96000 bytes and reserve 144000. The smallest allocation is 64 KiB. The buffer
    // name stays the same, so the vertex array remains valid.
    q.capacity = std::max<size_t>(bytes + bytes / 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices().data());
  stats.bytesUploaded += bytes;
  q.quads = quads;
}

void QuadRenderer::UseFont(const Font* font, RenderStats& stats) {
  // Both the font and its version must match to skip the upload. A null font leaves the previous
  // atlas in place.
  if (!font || (font == font_ && font->version() == fontVersion_)) return;
  font_ = font;
  fontVersion_ = font->version();
  SetAtlas(fontTexture_, font->atlasWidth(), font->atlasHeight(), font->atlas().data());
  stats.bytesUploaded += font->atlas().size();
}

void QuadRenderer::Draw(const List& q, const Matrix4& viewProj, GLuint iconAtlas, RenderStats& stats) {
  if (q.quads == 0) return;
  program_.Use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &viewProj[0][0]);
  glActiveTexture(GL_TEXTURE0 + kIconUnit);
  glBindTexture(GL_TEXTURE_2D, iconAtlas);
  glActiveTexture(GL_TEXTURE0 + kFontUnit);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Leaves unit 0 active, so a later texture bind does not replace the font atlas on its unit.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(q.vao);
  // The null pointer means offset 0 in the bound index buffer, with six indices per quad.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(q.quads * 6), GL_UNSIGNED_SHORT, nullptr);
  ++stats.drawCalls;
}

}  // namespace pm
