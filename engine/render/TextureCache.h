// The texture registry by resource path ("Skin1/256", "Fly/flygold", ...). Content registers generators
// for path prefixes; a path resolves lazily the first time it is asked for and the same Texture is
// returned afterwards, so assigning "prefix + value" to a cube every merge costs a map look-up.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class TextureCache {
 public:
  // The process's registry: what the game's resource paths resolve through, with or without a renderer
  // (headless runs assign textures too). Tests may make their own caches.
  static TextureCache& Shared();

  // Makes the picture for `path` (the full path, prefix included). Returning false means "no such
  // picture": the path then resolves to nothing.
  using Generator = std::function<bool(const std::string& path, Image* out)>;

  // Paths starting with `prefix` are made by `generator` (the longest matching prefix wins; "" matches
  // every path). Registering a prefix again replaces its generator; already resolved paths stay.
  void AddGenerator(const std::string& prefix, Generator generator, TextureOptions options = {});
  // Puts a ready picture under `path` (replacing an older one).
  TexturePtr Put(const std::string& path, Image image, TextureOptions options = {});

  // The texture for `path`, or nullptr when no generator claims it or the generator refuses it. The
  // first call runs the generator; later calls return the same object.
  TexturePtr Get(const std::string& path);
  bool Contains(const std::string& path) const { return textures_.count(path) != 0; }
  std::size_t Size() const { return textures_.size(); }
  void Clear() { textures_.clear(); }

 private:
  struct Entry {
    Generator generator;
    TextureOptions options;
  };
  std::map<std::string, Entry> generators_;  // prefix → generator
  std::unordered_map<std::string, TexturePtr> textures_;
  std::unordered_map<std::string, bool> refused_;  // paths a generator said no to (not retried)
};

}  // namespace eng
