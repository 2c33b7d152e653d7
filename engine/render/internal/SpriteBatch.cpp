/*
 * Collects quads, radial fans and glyphs as indexed triangles and sends them to GL in submission
 * order. After Init, drawing happens between Begin and End; shapes first call Use, which flushes
 * the pending triangles if the new texture or the vertex limit demands it, then append vertices
 * and indices. Flush uploads both lists and issues one draw call with the matrix from Begin.
 * Images and glyphs sit on separate texture units, and untextured quads sample a 1x1 white
 * texture, so one shader covers everything. Blending, depth and culling state are left to the
 * caller.
 */
#include "engine/render/internal/SpriteBatch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/Assert.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/internal/ShaderSources.h"

namespace eng {

namespace {

// Use flushes when fewer than 512 vertices are left, so one shape may add at most 512 after a
// single Use. Indices are 32-bit, so this bounds the batch and not the index range.
constexpr std::size_t kMaxVertices = 1 << 16;
constexpr float kTwoPi = 6.28318530718f;

// Rounds to the nearest step, so 0.5 becomes 128; values outside 0 to 1 are clamped, so no
// brighter-than-white tints.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SpriteBatch::~SpriteBatch() {
  // Init creates all four objects together, so a non-zero vao_ stands for the rest; program_
  // deletes itself.
  if (vao_ != 0 && GraphicsContext::CurrentEpoch() != 0) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteTextures(1, &white_);
  }
}

// The program is built first, so a failure leaves no GL objects behind. Call it once: the ids are
// overwritten without being deleted.
bool SpriteBatch::Init(std::string* error) {
  if (!program_.Build("batch", shaders::kBatchVertex, shaders::kBatchFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this index buffer binding, and each attribute pointer below records
  // vbo_, so both must be bound while vao_ is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, kind)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Room for 1024 quads, at 4 vertices and 6 indices each.
  vertices_.reserve(4096);
  indices_.reserve(6144);
  return true;
}

void SpriteBatch::Begin(glm::ivec2 screenSize) {
  // A size of 0 would make the projection divide by zero, hence the minimum of 1.
  Begin(glm::ortho(0.0f, static_cast<float>(std::max(screenSize.x, 1)), 0.0f,
                   static_cast<float>(std::max(screenSize.y, 1)), -1.0f, 1.0f),
        true);
}

void SpriteBatch::Begin(const glm::mat4& matrix, bool snapText) {
  CUBESHOT_ASSERT(!drawing_, "SpriteBatch::Begin while drawing (End first)");
  matrix_ = matrix;
  snapText_ = snapText;
  drawing_ = true;
  drawCalls_ = 0;
  totalVertices_ = 0;
  vertices_.clear();
  indices_.clear();
  // Starting on white lets a leading DrawRect join the first batch; 0 for glyphs means no atlas
  // has been used yet.
  currentImage_ = white_;
  currentGlyphs_ = 0;
}

void SpriteBatch::End() {
  CUBESHOT_ASSERT(drawing_, "SpriteBatch::End without Begin");
  // Draws what is still pending. The statistics stay readable until the next Begin.
  Flush();
  drawing_ = false;
}

std::uint32_t SpriteBatch::TextureId(Texture* texture) {
  if (texture == nullptr) return white_;
  const std::uint32_t id = texture->GlId();
  // Falling back to white draws a quad in its plain colour. It also keeps 0 out of Use, where 0
  // means "leave this unit as it is".
  return id != 0 ? id : white_;
}

void SpriteBatch::Use(std::uint32_t imageTexture, std::uint32_t glyphTexture) {
  // A new image texture ends the batch (untextured quads bind the white texture, so they split image
  // runs too); glyphs sample their own unit and never split it, unless the atlas texture itself changed.
  const bool imageChange = imageTexture != currentImage_ && imageTexture != 0;
  // The first atlas after Begin needs no flush, because no pending vertex samples glyphs yet.
  const bool glyphChange = glyphTexture != 0 && currentGlyphs_ != 0 && glyphTexture != currentGlyphs_;
  // The flush must come before the ids change, since the pending triangles belong to the old
  // textures.
  if (imageChange || glyphChange || vertices_.size() + 512 > kMaxVertices) Flush();
  if (imageTexture != 0) currentImage_ = imageTexture;
  if (glyphTexture != 0) currentGlyphs_ = glyphTexture;
}

void SpriteBatch::PushVertex(glm::vec3 p, glm::vec2 uv, const glm::vec4& c, float kind) {
  SpriteVertex v;
  v.position = p;
  v.uv = uv;
  v.colour[0] = ToByte(c.r);
  v.colour[1] = ToByte(c.g);
  v.colour[2] = ToByte(c.b);
  v.colour[3] = ToByte(c.a);
  v.kind = kind;
  vertices_.push_back(v);
}

void SpriteBatch::Flush() {
  if (indices_.empty()) return;
  program_.Use();
  program_.Set("uMatrix", matrix_);
  program_.Set("uTexture", 0);
  program_.Set("uGlyphs", 1);
  glActiveTexture(GL_TEXTURE1);
  // With no text in the batch the glyph sampler still gets a valid texture.
  glBindTexture(GL_TEXTURE_2D, currentGlyphs_ != 0 ? currentGlyphs_ : white_);
  // Unit 0 is selected last, so it is the active one when Flush returns.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, currentImage_ != 0 ? currentImage_ : white_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Respecifying the whole buffer lets the driver hand out fresh storage instead of waiting for
  // the previous draw to finish with it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
               indices_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls_;
  totalVertices_ += vertices_.size();
  vertices_.clear();
  indices_.clear();
}

void SpriteBatch::DrawRect(glm::vec2 min, glm::vec2 max, const glm::vec4& colour) {
  DrawImage(min, max, nullptr, colour);
}

void SpriteBatch::DrawImage(glm::vec2 min, glm::vec2 max, Texture* texture, const glm::vec4& colour, glm::vec2 uvMin,
                            glm::vec2 uvMax) {
  const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  DrawQuad(corners, texture, colour, uvMin, uvMax);
}

void SpriteBatch::DrawQuad(const glm::vec2 corners[4], Texture* texture, const glm::vec4& colour, glm::vec2 uvMin,
                           glm::vec2 uvMax) {
  CUBESHOT_ASSERT(drawing_, "SpriteBatch drawing outside Begin / End");
  if (!drawing_) return;
  Use(TextureId(texture), 0);
  // Take the base index after Use: a flush in there empties vertices_ and numbering restarts at 0.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  // Positions run upwards but v runs down the picture, so the bottom corners take uvMax.y.
  PushVertex({corners[0], 0}, {uvMin.x, uvMax.y}, colour, 0);
  PushVertex({corners[1], 0}, {uvMax.x, uvMax.y}, colour, 0);
  PushVertex({corners[2], 0}, {uvMax.x, uvMin.y}, colour, 0);
  PushVertex({corners[3], 0}, {uvMin.x, uvMin.y}, colour, 0);
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void SpriteBatch::DrawImageFilled(glm::vec2 min, glm::vec2 max, Texture* texture, const glm::vec4& colour,
                                  const ImageFill& fill, glm::vec2 uvMin, glm::vec2 uvMax) {
  CUBESHOT_ASSERT(drawing_, "SpriteBatch drawing outside Begin / End");
  if (!drawing_) return;
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  // Point p in the unit square (y up) → position and texture coordinate.
  auto toPos = [&](glm::vec2 p) { return min + (max - min) * p; };
  auto toUv = [&](glm::vec2 p) { return glm::vec2(uvMin.x + (uvMax.x - uvMin.x) * p.x, uvMax.y + (uvMin.y - uvMax.y) * p.y); };

  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    glm::vec2 lo(0.0f), hi(1.0f);
    const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
    // Origin 0 keeps the left or bottom part; any other value keeps the right or top part.
    if (fill.origin == 0) {
      hi[axis] = amount;
    } else {
      lo[axis] = 1.0f - amount;
    }
    const glm::vec2 a = toUv(lo), b = toUv(hi);
    // The v values swap because DrawImage wants the top-left coordinate first. With default
    // coordinates, a horizontal fill of 0.25 from origin 0 has a = (0, 1) and b = (0.25, 0), which
    // gives uvMin (0, 0) and uvMax (0.25, 1).
    DrawImage(toPos(lo), toPos(hi), texture, colour, {a.x, b.y}, {b.x, a.y});
    return;
  }

  // Radial: a fan from the pivot through the rectangle's boundary, corners included.
  const int origin = ((fill.origin % 4) + 4) % 4;
  // Pivots are in the unit square with y up, and angles are in radians, counter-clockwise from the
  // right. The origin has been wrapped into 0 to 3, so -1 acts as 3.
  glm::vec2 centre;
  float start;  // angle of the sweep's first edge
  float range;  // full sweep
  if (fill.method == FillMethod::Radial90) {
    // Bottom left, top left, top right, bottom right; each start angle is the side from which a
    // clockwise quarter turn stays inside the rectangle.
    static const glm::vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const float kStarts[4] = {1.5707963f, 0.0f, -1.5707963f, 3.1415926f};
    centre = kCorners[origin];
    start = kStarts[origin];
    range = kTwoPi * 0.25f;
  } else if (fill.method == FillMethod::Radial180) {
    // Middle of the bottom, left, top and right side; the 360 degree starts below point to the
    // sides in the same order.
    static const glm::vec2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float kStarts[4] = {3.1415926f, 1.5707963f, 0.0f, -1.5707963f};
    centre = kEdges[origin];
    start = kStarts[origin];
    range = kTwoPi * 0.5f;
  } else {
    static const float kStarts[4] = {-1.5707963f, 3.1415926f, 1.5707963f, 0.0f};
    centre = {0.5f, 0.5f};
    start = kStarts[origin];
    range = kTwoPi;
  }
  // Clockwise sweeps run towards smaller angles from `start`; counter-clockwise ones start from the
  // other edge of the same quadrant or half (a full circle just turns the other way).
  const float dir = fill.clockwise ? -1.0f : 1.0f;
  // For Radial90 from origin 0, start moves from a quarter turn to 0, and the sweep then climbs
  // back towards the quarter turn.
  if (!fill.clockwise && fill.method != FillMethod::Radial360) start -= range;
  const float sweep = range * amount;

  // Follows a ray from the pivot to the nearest side it meets. The small thresholds skip sides the
  // ray runs parallel to, which matters when the pivot lies on a side; the clamp removes rounding
  // overshoot.
  auto boundary = [&](float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return glm::clamp(centre + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
  };
  // Corners inside the sweep need their own step, or a triangle would cut straight across them.
  // Radial360 from origin 2, clockwise at 0.25, has steps 0, 45 and 90 degrees: the points (0.5,
  // 1), (1, 1) and (1, 0.5), so two triangles.
  std::vector<float> steps{0.0f, sweep};
  static const glm::vec2 kBox[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const glm::vec2& corner : kBox) {
    const glm::vec2 d = corner - centre;
    // A corner that is itself the pivot has no direction.
    if (glm::dot(d, d) < 1e-8f) continue;
    float along = (std::atan2(d.y, d.x) - start) * dir;
    along = std::fmod(along, kTwoPi);
    // fmod keeps the sign, so negative angles are moved up into one full turn.
    if (along < 0.0f) along += kTwoPi;
    // Corners that coincide with either end of the sweep are left out, which avoids empty
    // triangles.
    if (along > 1e-5f && along < sweep - 1e-5f) steps.push_back(along);
  }
  std::sort(steps.begin(), steps.end());
  Use(TextureId(texture), 0);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  PushVertex({toPos(centre), 0}, toUv(centre), colour, 0);
  for (float s : steps) {
    const glm::vec2 p = boundary(start + dir * s);
    PushVertex({toPos(p), 0}, toUv(p), colour, 0);
  }
  // Vertex base is the pivot and step k sits at base + k + 1, so n steps give n - 1 triangles.
  // Clockwise fans wind opposite to the quads, so back-face culling would drop one or the other.
  for (std::uint32_t i = 1; i < steps.size(); ++i) {
    indices_.insert(indices_.end(), {base, base + i, base + i + 1});
  }
}

glm::vec2 SpriteBatch::DrawText(GlyphAtlas& atlas, std::string_view utf8, glm::vec2 origin, float pixelSize,
                                const glm::vec4& colour, TextAlign align, float lineSpacing) {
  const TextLayout layout = atlas.Layout(utf8, pixelSize, align, lineSpacing);
  glm::vec2 at = origin;
  // Only x depends on the alignment: a centred text 200 wide starts 100 left of origin.
  if (align == TextAlign::Center) at.x -= layout.size.x * 0.5f;
  if (align == TextAlign::Right) at.x -= layout.size.x;
  DrawLayout(atlas, layout, at, colour);
  return layout.size;
}

void SpriteBatch::DrawLayout(GlyphAtlas& atlas, const TextLayout& layout, glm::vec2 origin, const glm::vec4& colour,
                             float scale, float z) {
  CUBESHOT_ASSERT(drawing_, "SpriteBatch drawing outside Begin / End");
  if (!drawing_ || layout.quads.empty()) return;
  const std::uint32_t glyphs = atlas.GlTexture();
  if (glyphs == 0) return;
  // Only the origin is rounded, so the spacing between glyphs is unchanged. Begin(matrix) leaves
  // this off by default, as its units need not be pixels.
  if (snapText_) origin = glm::round(origin);
  for (const GlyphQuad& q : layout.quads) {
    // Called per glyph so that a long text can flush midway at the vertex limit; image 0 keeps the
    // current image bound and the batch whole.
    Use(0, glyphs);
    const glm::vec2 a = origin + q.min * scale;
    const glm::vec2 b = origin + q.max * scale;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    PushVertex({a.x, a.y, z}, {q.uvMin.x, q.uvMax.y}, colour, 1);
    PushVertex({b.x, a.y, z}, {q.uvMax.x, q.uvMax.y}, colour, 1);
    PushVertex({b.x, b.y, z}, {q.uvMax.x, q.uvMin.y}, colour, 1);
    PushVertex({a.x, b.y, z}, {q.uvMin.x, q.uvMin.y}, colour, 1);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace eng
