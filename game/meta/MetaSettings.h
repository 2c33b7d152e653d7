// The scene data of the progression managers, as an editor would hold it on them: the scenes of the
// building game (names, unlock conditions, build targets, fences), the skin prices, the wheel's stop
// angles, the colour themes of the scenes and the address of the network date. It is read from
// data/scene.json through SceneSettings (its groups "maps", "mapUnlock", "shop", "luckyRoll", "effects"
// and "services") and checked as a whole: the lists agree in length, targets and amounts are above 0,
// no fence is longer than its island's parts. Every fault names the key it is in.
//
// The defaults are the game's own data, so a default-made value is a working game.
#pragma once

#include <glm/vec4.hpp>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct MetaSettings {
  // MapManager and MapUnlock. Scene n is at index n - 1 of the per-scene lists and its unlock condition
  // at index n - 2 of the per-condition lists (scene 1 is owned from the start and has no condition).
  struct Maps {
    bool admin = false;      // browsing stores the shown scene as the one in use
    bool showMask = true;    // the build display changes the building parts
    bool unlockwAd = true;   // unlocking a scene whose condition is met asks for a rewarded video
    float speed = 5.0f;      // camera moves and fades of the scene screen
    // The scene screen's camera: its height and orthographic size, the size the browsing pulse zooms out
    // to, and the lane's z it looks at (the island's middle), seen from the menu camera's angle.
    float screenHeight = 34.5f, screenSize = 27.0f, pulseSize = 30.0f, screenFocusZ = -50.0f;
    // State circle: [0] locked, [1] owned or complete, [2] building.
    std::array<glm::vec4, 3> stateColor;
    std::vector<std::string> mapNameStr{"青草村庄", "海港小镇", "冰雪小村", "沙漠绿洲", "灯笼古镇", "糖果乐园", "天空花园"};
    // Build target of scene n; scene 1 has no build task, its entry is 0 (any value is ignored).
    std::vector<int> buildSource{0, 20000, 40000, 60000, 90000, 120000, 160000};
    // Fence of scene n at index n - 2: how many first parts the first fifth of the target builds.
    std::vector<int> mapWeiLanCount{3, 4, 5, 3, 4, 5};
    // MapUnlock: the amount condition k needs (values) and its kind (map1Type ... map6Type, the
    // MAPUNLOCK_TYPE numbers 0 ... 5), condition k belonging to scene k + 1.
    std::vector<int> values{20000, 10, 20, 3000, 60000, 600000};
    std::vector<int> mapTypes{4, 1, 0, 2, 3, 4};
    Maps();
  } maps;

  // ShopManager: the price of skin n at index n - 1 (one per ContentLibrary::Skins() entry), and the gold
  // of the shop's rewarded video.
  struct Shop {
    std::vector<int> needGold{0, 800, 1500, 2500, 4000, 6000};
    int adGiveGold = 500;
  } shop;

  // LuckyRoll: the stop angle of prize k at index k - 1, degrees in 0 ... 360 (the middles of the eight
  // 45-degree segments).
  struct Wheel {
    std::array<float, 8> targetAngle{22.5f, 67.5f, 112.5f, 157.5f, 202.5f, 247.5f, 292.5f, 337.5f};
  } luckyRoll;

  // EffectManager: the colour lists of the themes (randomColorList, Map1 ... Map8); scene n's theme is
  // picked by EffectManager.RandomOneColor. Each list is tuned to its island.
  struct Effects {
    std::vector<glm::vec4> randomColorList;
    std::array<std::vector<glm::vec4>, 8> Map;  // Map1 at index 0
    Effects();
  } effects;

  // NetworkTime: the https address whose response's Date header gives the day.
  struct Services {
    std::string dateUrl = "https://www.baidu.com/";
  } services;

  // The groups of a scene file this reads.
  static bool IsGroup(std::string_view key);
  // Reads one group; false with "<group>.<key>: why" in `error`.
  bool Read(std::string_view group, const nlohmann::json& value, std::string& error);
  // Sets one value by its dotted path ("maps.buildSource", "shop.adGiveGold") from JSON text.
  bool Set(std::string_view path, std::string_view json, std::string& error);
  // The checks that span keys (lengths, amounts, fences against the islands); false with the key in `error`.
  bool Check(std::string& error) const;
};

}  // namespace game
