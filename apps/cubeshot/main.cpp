// cubeshot: the game. Parses the command line, opens the settings store, builds the scene and runs the frame
// loop, windowed or headless (no window, no audio device: tests, bots, benchmarks, replays).
//
//   cubeshot --headless --mode endless --seconds 60 --seed 7 --script shots.json --report json
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/meta/Prefs.h"
#include "game/scene/GameScene.h"
#include "game/scene/SceneSettings.h"
#include "game/scene/SessionReport.h"

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Options {
  bool headless = false;
  std::string mode = "endless";
  double seconds = 0.0;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::vector<std::string> sets;
  std::vector<std::string> sceneSets;
  std::string scriptFile;
  std::string report;
  std::string reportFile;
  std::string sceneFile;
  std::string logLevel = "warn";
};

std::string DefaultSceneFile() {
  if (const char* dir = std::getenv("CUBESHOT_SOURCE_DIR")) return std::string(dir) + "/data/scene.json";
  return std::string(CUBESHOT_DEFAULT_DATA_DIR) + "/scene.json";
}

// "key=value": an integer value is stored as an integer, anything else as a string.
bool PresetKey(eng::SettingsStore& store, const std::string& kv, std::string& error) {
  const auto eq = kv.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--set " + kv + ": expected key=value";
    return false;
  }
  const std::string key = kv.substr(0, eq);
  const std::string value = kv.substr(eq + 1);
  std::int32_t n = 0;
  const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
  if (r.ec == std::errc() && r.ptr == value.data() + value.size() && !value.empty()) store.SetInt(key, n);
  else store.SetString(key, value);
  return true;
}

int Fail(const std::string& message) {
  std::cerr << "cubeshot: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"cubeshot: launch numbered cubes up a lane; equal cubes merge"};
  app.add_flag("--headless", o.headless, "run without a window or audio device");
  app.add_option("--mode", o.mode, "start straight in a mode")->check(CLI::IsMember({"endless", "water", "level", "match", "same"}));
  app.add_option("--seconds", o.seconds, "stop after this many seconds of real game time (headless: required)")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--seed", o.seed, "seed of the world's random generator");
  app.add_option("--data-dir", o.dataDir, "folder of the settings store (headless default: in memory)");
  app.add_option("--set", o.sets, "preset a stored key: key=value (repeatable)");
  app.add_option("--scene-set", o.sceneSets, "override a scene setting: path=value, e.g. session.coldtime=0.5");
  app.add_option("--scene", o.sceneFile, "scene settings file (default: data/scene.json)");
  app.add_option("--script", o.scriptFile, "timed input events (JSON)")->check(CLI::ExistingFile);
  app.add_option("--report", o.report, "print the final state to stdout")->check(CLI::IsMember({"json"}));
  app.add_option("--report-file", o.reportFile, "write the final state (JSON) to this file");
  app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error, off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  CLI11_PARSE(app, argc, argv);

  eng::InitLog({.file = {}, .level = o.logLevel, .quiet = false});

  if (o.mode != "endless") return Fail("mode \"" + o.mode + "\" is not playable yet; use --mode endless");
  if (!o.headless) {
    return Fail("the window needs the renderer, which this build does not wire yet; run with --headless");
  }
  if (o.seconds <= 0.0) return Fail("--headless needs --seconds N (N > 0)");

  std::string error;
  const std::string sceneFile = o.sceneFile.empty() ? DefaultSceneFile() : o.sceneFile;
  auto settings = game::SceneSettings::LoadFile(sceneFile, error);
  if (!settings) return Fail(error);
  for (const std::string& kv : o.sceneSets) {
    const auto eq = kv.find('=');
    if (eq == std::string::npos) return Fail("--scene-set " + kv + ": expected path=value");
    if (!settings->Set(kv.substr(0, eq), kv.substr(eq + 1), error)) return Fail("--scene-set " + error);
  }

  std::optional<eng::InputScript> script;
  if (!o.scriptFile.empty()) {
    script = eng::InputScript::LoadFile(o.scriptFile, error);
    if (!script) return Fail(error);
  }

  std::unique_ptr<eng::SettingsStore> store;
  if (o.dataDir.empty()) {
    store = o.headless ? eng::SettingsStore::OpenMemory()
                       : eng::SettingsStore::OpenFile(eng::SettingsStore::FileIn(eng::SettingsStore::DefaultDataDir()));
  } else {
    store = eng::SettingsStore::OpenFile(eng::SettingsStore::FileIn(o.dataDir));
  }
  for (const std::string& kv : o.sets) {
    if (!PresetKey(*store, kv, error)) return Fail(error);
  }
  game::Prefs::Bind(store.get());

  int exitCode = 0;
  {
    eng::World world(eng::WorldOptions{.seed = o.seed, .headless = true});
    game::GameManager& gm = game::GameScene::Build(world, *settings);
    if (script) eng::InputSystem::Of(world).SetScript(std::move(*script));
    // Until the menu exists the game starts straight into an endless session.
    game::GameScene::StartEndless(gm);
    world.StepSeconds(static_cast<float>(o.seconds));

    if (!o.report.empty() || !o.reportFile.empty()) {
      const nlohmann::json report = game::SessionReport::Build(world, gm, store.get(), o.mode);
      const std::string text = report.dump(2);
      if (!o.report.empty()) std::cout << text << "\n";
      if (!o.reportFile.empty()) {
        std::ofstream out(o.reportFile, std::ios::binary | std::ios::trunc);
        out << text << "\n";
        if (!out) {
          std::cerr << "cubeshot: cannot write " << o.reportFile << "\n";
          exitCode = 1;
        }
      }
    }
  }
  game::Prefs::Bind(nullptr);
  return exitCode;
}
