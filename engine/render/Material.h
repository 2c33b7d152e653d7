// How a surface looks: a texture tinted by a colour, how glossy it is, and how it blends. Materials are
// shared by pointer; a renderer that needs its own copy (a floor whose colour is animated) clones it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace eng {

enum class BlendMode {
  Opaque,       // alpha is ignored unless colour.a < 1, which moves the object to the transparent pass
  Transparent,  // always drawn after the opaque objects, back to front
  Additive,     // glows: adds light, never darkens
};

struct Material {
  TexturePtr texture;               // null: plain white
  glm::vec4 colour{1.0f};           // straight-alpha tint multiplied with the texture
  glm::vec2 uvOffset{0.0f};         // added to texture coordinates (scrolling)
  glm::vec2 uvScale{1.0f};          // texture repeats
  bool lit = true;                  // false: texture × colour as is (skies, glows, lines)
  float specular = 0.6f;            // strength of the glossy highlight (0: matte)
  float shininess = 64.0f;          // highlight tightness
  float rim = 0.18f;                // soft sky-coloured edge light
  bool groundOcclusion = true;      // darkened close to the shadow floor (contact shading)
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  int renderQueue = 0;              // transparent objects: lower draws first; equal: back to front

  // Named values set by scripts, as in a material inspector. "_uvx" and "_uvy" add to uvOffset.
  std::map<std::string, float> values;
  void SetFloat(const std::string& name, float value) { values[name] = value; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
  bool DrawsTransparent() const { return blend != BlendMode::Opaque || colour.a < 0.999f; }
  glm::vec4 UvTransform() const {
    return {uvOffset.x + GetFloat("_uvx"), uvOffset.y + GetFloat("_uvy"), uvScale.x, uvScale.y};
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
