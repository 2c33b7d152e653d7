#include "engine/render/TextureCache.h"

#include <spdlog/spdlog.h>

namespace eng {

TextureCache& TextureCache::Shared() {
  static TextureCache cache;
  return cache;
}

void TextureCache::AddGenerator(const std::string& prefix, Generator generator, TextureOptions options) {
  generators_[prefix] = Entry{std::move(generator), options};
  refused_.clear();
}

TexturePtr TextureCache::Put(const std::string& path, Image image, TextureOptions options) {
  auto texture = std::make_shared<Texture>(std::move(image), options, path);
  textures_[path] = texture;
  refused_.erase(path);
  return texture;
}

TexturePtr TextureCache::Get(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  if (refused_.count(path) != 0) return nullptr;
  const Entry* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [prefix, entry] : generators_) {
    if (path.compare(0, prefix.size(), prefix) == 0 && (best == nullptr || prefix.size() >= bestLength)) {
      best = &entry;
      bestLength = prefix.size();
    }
  }
  if (best == nullptr || !best->generator) {
    // With no content registered at all (a headless run makes no pictures) nothing is missing by mistake.
    if (generators_.empty()) spdlog::debug("render: no texture at \"{}\" (no content registered)", path);
    else spdlog::warn("render: no texture at \"{}\"", path);
    refused_[path] = true;
    return nullptr;
  }
  // Generate now: a path the content does not know must read as missing, not as a blank texture.
  Image image;
  if (!best->generator(path, &image) || image.Empty() ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    spdlog::warn("render: no texture at \"{}\"", path);
    refused_[path] = true;
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(std::move(image), best->options, path);
  textures_.emplace(path, texture);
  return texture;
}

}  // namespace eng
