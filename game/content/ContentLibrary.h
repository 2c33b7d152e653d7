// Every generated picture and sound of the game, by resource path or clip name, made on first use and
// kept for the life of the library (pointers stay valid). Nothing is loaded from disk but the font.
//
// Texture paths:
//   skin prefix + value text      cube faces, e.g. "Skin/Classic/256"; the shop preview is prefix + "2"
//   "Obstacle/...", "Cube/..."    obstacle and special cube faces (ObstacleFaces.h)
//   "SkillPrefab/...", "Fly/flygold", "LevelFly/" + value, "Target/" + value   icons (Icons.h)
//   "UI/..."                      screen sprites (UiSprites.h)
//   "Meta/..."                    the scene screen's, the shop's and the wheel's pictures (MetaArt.h)
//   "Menu/..."                    the main menu's title and badges (MenuArt.h)
//   "Island/" + scene [+ "/Grey"]  an island's palette and its unbuilt twin (island/IslandPalette.h); draw
//                                 them with IslandPalette::kTextureOptions
//   "Lane/Floor", "Lane/Tiles"    the ground and the lane (LanePictures.h)
// Clip names: SoundSynth::Names().
//
// An unknown path or name gives null and one log line (per distinct path), never a crash. The library
// is safe to use from several threads (a loader thread may warm it while the game starts).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Image.h"
#include "game/content/CubeFaces.h"
#include "game/content/Icons.h"
#include "game/content/MenuArt.h"
#include "game/content/MetaArt.h"
#include "game/content/ObstacleFaces.h"
#include "game/content/TextRenderer.h"
#include "game/content/UiSprites.h"

namespace eng {
class TextureCache;
}

namespace game {

struct ContentOptions {
  std::filesystem::path fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  int textureSize = 256;   // cube faces and icons are textureSize square (buttons and bars are wider)
  int sampleRate = 48000;  // of every clip
};

class ContentLibrary {
 public:
  // Throws std::runtime_error with the font path when the font cannot be opened, or for a texture
  // size outside 16 ... 2048.
  explicit ContentLibrary(const ContentOptions& options = {});
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  const eng::Image* Texture(std::string_view path);
  // Makes every texture path reachable through `cache`, painted the first time something draws it (the
  // ground repeats). Once the library is gone they make nothing (what they made stays in the cache).
  void RegisterTextures(eng::TextureCache& cache);
  const eng::AudioClip* Clip(std::string_view name);

  // Every texture path the library can make, in a stable order.
  std::vector<std::string> TexturePaths() const;
  static const std::vector<std::string>& ClipNames();
  // The shop's skin table: texture prefix and display name of skin n at index n - 1.
  static const std::vector<SkinInfo>& Skins();
  // Nine-slice inset in pixels of a stretchable UI sprite, 0 for anything else.
  int SliceBorder(std::string_view path) const;

  const ContentOptions& options() const { return options_; }

 private:
  eng::Image Make(std::string_view path) const;

  ContentOptions options_;
  TextRenderer text_;
  CubeFaces faces_;
  ObstacleFaces obstacles_;
  Icons icons_;
  UiSprites ui_;
  MetaArt meta_;
  MenuArt menu_;

  // Lookups of made content take only cacheMutex_, so a thread warming the library never stalls the
  // main thread's reads of what is already there. makeMutex_ serialises the painters and the font.
  std::mutex cacheMutex_;
  std::mutex makeMutex_;
  std::map<std::string, std::unique_ptr<eng::Image>, std::less<>> textures_;
  std::map<std::string, std::unique_ptr<eng::AudioClip>, std::less<>> clips_;
  std::set<std::string, std::less<>> reported_;
  std::shared_ptr<ContentLibrary*> self_ = std::make_shared<ContentLibrary*>(this);  // generators hold it weakly
};

}  // namespace game
