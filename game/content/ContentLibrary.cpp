/*
 * Turns resource paths and clip names into generated images and sounds, and keeps each success so
 * later requests get the same pointer. Texture and Clip look in their cache first, then make the
 * item under a second lock; Make picks the painter for a path. RegisterTextures lets the engine's
 * texture cache pull images through the same Texture call.
 */
#include "game/content/ContentLibrary.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <stdexcept>

#include "engine/render/TextureCache.h"
#include "game/content/LanePictures.h"
#include "game/content/SoundSynth.h"
#include "game/content/island/IslandPalette.h"
#include "game/content/island/Islands.h"

namespace game {
namespace {

int CheckedSize(int size) {
  if (size < 16 || size > 2048) throw std::runtime_error("content: texture size " + std::to_string(size) + " is outside 16 ... 2048");
  return size;
}

// The decimal value text of a cube face ("256"): digits only, no sign, no leading zero.
int ParseValue(std::string_view s) {
  // The length limit keeps the number within an int: "65536" passes, while "0256" and "1048576"
  // give -1.
  if (s.empty() || s[0] == '0' || s.size() > 6) return -1;
  int v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first non-digit and still reports success, so "25x" is caught by the
  // end check.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return -1;
  return v;
}

}  // namespace

// Members are built in declaration order: faces_ uses text_, and the other painters use faces_, so
// the header must keep that order. The size is checked before any painter exists.
ContentLibrary::ContentLibrary(const ContentOptions& options)
    : options_(options),
      text_(options.fontPath),
      faces_(text_, CheckedSize(options.textureSize)),
      obstacles_(faces_),
      icons_(faces_),
      ui_(faces_),
      meta_(faces_),
      menu_(faces_) {}

namespace {

const char* const kTexturePrefixes[] = {"Skin/", "Obstacle/", "Cube/", "SkillPrefab/", "Fly/", "LevelFly/",
                                        "Target/", "UI/", "Meta/", "Menu/", "Fx/", "Lane/", LanePictures::kFloor};

}  // namespace

const std::vector<std::string>& ContentLibrary::ClipNames() { return SoundSynth::Names(); }
const std::vector<SkinInfo>& ContentLibrary::Skins() { return CubeFaces::Skins(); }
int ContentLibrary::SliceBorder(std::string_view path) const { return ui_.Border(path); }

std::vector<std::string> ContentLibrary::TexturePaths() const {
  std::vector<std::string> paths;
  for (const SkinInfo& skin : Skins())
    for (int v = 2; v <= 65536; v *= 2) paths.push_back(skin.prefix + std::to_string(v));
  for (const auto* list :
       {&ObstacleFaces::Paths(), &Icons::Paths(), &UiSprites::Paths(), &MetaArt::Paths(), &MenuArt::Paths(),
        &LanePictures::Paths()})
    paths.insert(paths.end(), list->begin(), list->end());
  for (int n = 1; n <= Islands::kCount; ++n)
    for (bool grey : {false, true}) paths.push_back(IslandPalette::TexturePath(n, grey));
  return paths;
}

// The first skin whose prefix matches takes the path, even if the value text does not parse and -1
// is passed on. A bare prefix with nothing after it falls through to the other painters.
eng::Image ContentLibrary::Make(std::string_view path) const {
  const auto& skins = Skins();
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const std::string& prefix = skins[i].prefix;
    if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix) {
      return faces_.Face(static_cast<int>(i), ParseValue(path.substr(prefix.size())));
    }
  }
  for (int n = 1; n <= Islands::kCount; ++n)
    for (bool grey : {false, true})
      if (path == IslandPalette::TexturePath(n, grey)) return IslandPalette::Of(n).Picture(grey);
  // An empty image means the painter does not know the path, so the next one is asked; an empty
  // result from ui_, the last, becomes the miss.
  if (eng::Image img = obstacles_.Paint(path); !img.Empty()) return img;
  if (eng::Image img = icons_.Paint(path); !img.Empty()) return img;
  if (eng::Image img = LanePictures::Paint(path); !img.Empty()) return img;
  if (eng::Image img = meta_.Paint(path); !img.Empty()) return img;
  if (eng::Image img = menu_.Paint(path); !img.Empty()) return img;
  return ui_.Paint(path);
}

const eng::Image* ContentLibrary::Texture(std::string_view path) {
  {
    std::lock_guard lock(cacheMutex_);
    if (const auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    // A path that already failed is answered here, without running the painters again.
    if (reported_.contains(path)) return nullptr;
  }
  // makeMutex_ is taken while cacheMutex_ is free, and cacheMutex_ may then be taken inside it.
  // Taking them the other way round could deadlock.
  std::lock_guard make(makeMutex_);
  {
    std::lock_guard lock(cacheMutex_);  // made by another thread while this one waited?
    if (const auto it = textures_.find(path); it != textures_.end()) return it->second.get();
  }
  eng::Image img = Make(path);
  std::lock_guard lock(cacheMutex_);
  if (img.Empty()) {
    // Two threads can both miss the same path, since the second check looks only at textures_;
    // emplace reports a new entry once, so one line is logged.
    if (reported_.emplace(path).second) spdlog::warn("content: no texture at resource path '{}'", path);
    return nullptr;
  }
  auto& slot = textures_[std::string(path)];
  // The image lives on the heap behind a unique_ptr, so the returned pointer stays good as the map
  // grows.
  slot = std::make_unique<eng::Image>(std::move(img));
  return slot.get();
}

void ContentLibrary::RegisterTextures(eng::TextureCache& cache) {
  // The texture cache may outlive the library. Once self_ is destroyed the lock fails and the
  // generator returns false.
  auto generator = [library = std::weak_ptr<ContentLibrary*>(self_)](const std::string& path, eng::Image* out) {
    const std::shared_ptr<ContentLibrary*> self = library.lock();
    if (!self) return false;
    const eng::Image* img = (*self)->Texture(path);
    if (img == nullptr) return false;
    *out = *img;
    return true;
  };
  for (const char* prefix : kTexturePrefixes) {
    const bool repeats = std::string_view(prefix) == LanePictures::kFloor;  // the ground is drawn tiled
    cache.AddGenerator(prefix, generator, eng::TextureOptions{.mipmaps = true, .repeat = repeats});
  }
  cache.AddGenerator("Island/", generator, IslandPalette::kTextureOptions);
}

const eng::AudioClip* ContentLibrary::Clip(std::string_view name) {
  // Clips and textures share reported_; the "clip:" key keeps a missing clip from hiding a texture
  // path of the same text.
  const std::string missKey = "clip:" + std::string(name);
  {
    std::lock_guard lock(cacheMutex_);
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    if (reported_.contains(missKey)) return nullptr;
  }
  std::lock_guard make(makeMutex_);
  {
    std::lock_guard lock(cacheMutex_);
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  }
  // Synthesis runs without cacheMutex_, so other threads can still fetch finished items meanwhile.
  eng::AudioClip clip = SoundSynth::Make(name, options_.sampleRate);
  std::lock_guard lock(cacheMutex_);
  if (clip.Empty()) {
    if (reported_.emplace(missKey).second) spdlog::warn("content: no sound clip named '{}'", name);
    return nullptr;
  }
  auto& slot = clips_[std::string(name)];
  slot = std::make_unique<eng::AudioClip>(std::move(clip));
  return slot.get();
}

}  // namespace game
