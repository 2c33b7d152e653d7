// The 2D batch (private to the renderer and the UI): coloured and textured quads, filled images and text,
// collected in submission order and drawn with as few draw calls as the textures allow (a new call only
// when the image texture changes; text and untextured quads never break a batch). The UI layer draws
// everything through it, as the renderer's overlay.
//
// Usage, once per frame after the 3D scene (the renderer begins and ends the batch around each overlay):
//   b.Begin(screenSizeInPixels);              // pixels, origin at the bottom left, y up
//   b.DrawRect({10, 10}, {200, 60}, {0, 0, 0, 0.5f});
//   b.DrawImage({10, 80}, {138, 208}, iconTexture.get());
//   b.DrawImageFilled({300, 80}, {428, 208}, ring.get(), {1, 1, 1, 1}, {FillMethod::Radial360, 0.75f});
//   b.DrawText(atlas, "合成方块 2048", {270, 1000}, 64, {1, 1, 1, 1}, TextAlign::Center);
//   b.End();                                  // flushes
// Begin(matrix) draws in any space instead (3D text uses it with the camera's matrix).
// There is no clipping: callers draw what they want seen. Nothing is kept between frames.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/ImageFill.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/ShaderProgram.h"

namespace eng {

struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  std::uint8_t colour[4];
  float kind;  // 0 image or colour, 1 glyph
};

class SpriteBatch {
 public:
  SpriteBatch() = default;
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  bool Init(std::string* error);  // GL objects; needs a current context

  void Begin(glm::ivec2 screenSize);  // screen pixels
  void Begin(const glm::mat4& matrix, bool snapText = false);  // any space
  void End();
  bool Drawing() const { return drawing_; }

  // Rectangles by their bottom-left and top-right corners. `uvMin` is the picture's top-left texture
  // coordinate, `uvMax` its bottom-right (the whole picture by default).
  void DrawRect(glm::vec2 min, glm::vec2 max, const glm::vec4& colour);
  void DrawImage(glm::vec2 min, glm::vec2 max, Texture* texture, const glm::vec4& colour = glm::vec4(1.0f),
                 glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  // A free quad (rotated or skewed): corners bottom-left, bottom-right, top-right, top-left.
  void DrawQuad(const glm::vec2 corners[4], Texture* texture, const glm::vec4& colour = glm::vec4(1.0f),
                glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  void DrawImageFilled(glm::vec2 min, glm::vec2 max, Texture* texture, const glm::vec4& colour,
                       const ImageFill& fill, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});

  // Text whose first baseline starts at `origin` (Left), is centred on it (Center) or ends there (Right).
  // Returns the laid-out size in the batch's units.
  glm::vec2 DrawText(GlyphAtlas& atlas, std::string_view utf8, glm::vec2 origin, float pixelSize,
                     const glm::vec4& colour, TextAlign align = TextAlign::Left, float lineSpacing = 1.0f);
  // An already laid-out text, moved to `origin` and scaled by `scale`; `z` for 3D use.
  void DrawLayout(GlyphAtlas& atlas, const TextLayout& layout, glm::vec2 origin, const glm::vec4& colour,
                  float scale = 1.0f, float z = 0.0f);

  // Statistics since the last Begin.
  int DrawCalls() const { return drawCalls_; }
  std::size_t VertexCount() const { return totalVertices_; }

 private:
  void Use(std::uint32_t imageTexture, std::uint32_t glyphTexture);
  void Flush();
  std::uint32_t TextureId(Texture* texture);
  void PushVertex(glm::vec3 p, glm::vec2 uv, const glm::vec4& colour, float kind);

  ShaderProgram program_;
  std::uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  std::vector<SpriteVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::uint32_t currentImage_ = 0, currentGlyphs_ = 0;
  glm::mat4 matrix_{1.0f};
  bool snapText_ = false;
  bool drawing_ = false;
  int drawCalls_ = 0;
  std::size_t totalVertices_ = 0;
};

}  // namespace eng
