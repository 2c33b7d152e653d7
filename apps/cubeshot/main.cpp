// cubeshot: the game. Parses the command line, opens the settings store, builds the scene and runs the frame
// loop, windowed or headless (no window, no audio device: tests, bots, benchmarks, replays).
//
// The game opens on its main menu; --mode starts straight in a mode.
//
//   cubeshot --headless --mode endless --seconds 60 --seed 7 --script shots.json --report json
#include "apps/cubeshot/PageHooks.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/log/Log.h"
#include "engine/render/FrameCost.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/runtime/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/services/FileAnalytics.h"
#include "game/app/AnalyticsForwarder.h"
#include "game/app/AudioManager.h"
#include "game/app/ModeManager.h"
#include "game/app/UIManager.h"
#include "game/core/AutoAimPlayer.h"
#include "game/core/GameManager.h"
#include "game/core/SessionCommands.h"
#include "game/meta/NetworkTime.h"
#include "game/meta/Prefs.h"
#include "game/net/MatchBot.h"
#include "game/net/NetMain.h"
#include "game/net/ServiceFinder.h"
#include "game/scene/GameScene.h"
#include "game/scene/LevelScene.h"
#include "game/scene/SceneGraphics.h"
#include "game/scene/SceneSettings.h"
#include "game/scene/SessionReport.h"
#include "game/scene/TestPile.h"

#include <CLI/CLI.hpp>
#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
  bool headless = false;
  std::string mode = "menu";
  double seconds = 0.0;
  double frameTime = eng::World::kHeadlessFrameTime;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::vector<std::string> sets;
  std::vector<std::string> sceneSets;
  std::string scriptFile;
  std::string report;
  std::string reportFile;
  std::string sceneFile;
  std::string levelsFile;
  std::string logLevel = "warn";
  int width = 540;
  int height = 1170;
  std::string screenshot;
  double at = 1.0;
  bool fixedStep = false;
  int pile = 0;
  bool autoplay = false;
  bool untilOver = false;
  std::string adRewarded;      // the local test network: ready, none, fail-load, fail-play
  std::string adInterstitial;
  bool demo = false;
  bool frameStats = false;
  std::string dateUrl;
  std::string netDate;
  std::string battle;          // the battle service's address
  bool bot = false;            // ask for the match and play it
  std::string botAim = "auto";
  double botIdleAfter = -1.0;
  double botLeaveAt = -1.0;
  double botPauseAt = -1.0;
};

bool MatchMode(const Options& o) { return o.mode == "match" || o.mode == "same"; }

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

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

// The network day's answer: a fixed one (--net-date), the given address (--date-url), the scene data's
// address in a window; none headless or for a picture.
bool SetDateSource(const Options& o, bool window, const game::SceneSettings& settings, std::string& error) {
  if (!o.netDate.empty()) {
    auto fixed = game::NetworkTime::FixedAnswer(o.netDate, error);
    if (!fixed) error = "--net-date " + error;
    else game::NetworkTime::dateSource = *fixed;
    return fixed.has_value();
  }
  if (!o.dateUrl.empty() && o.dateUrl.rfind("http://", 0) != 0 && o.dateUrl.rfind("https://", 0) != 0) {
    error = "--date-url " + o.dateUrl + ": expected an http:// or https:// address";
    return false;
  }
  const std::string url = !o.dateUrl.empty() ? o.dateUrl : window ? settings.meta.services.dateUrl : "";
  if (!url.empty()) game::NetworkTime::dateSource = [url] { return eng::WebDate(url).Fetch(); };
  return true;
}

// --ad-rewarded / --ad-interstitial: which path of the local test network every ad of that kind takes.
void ApplyAdState(const std::string& state, game::SceneSettings::Ads::Local& local) {
  if (state.empty()) return;
  local.noAdReady = state == "none";
  local.failLoad = state == "fail-load";
  local.failPlay = state == "fail-play";
}

int Fail(const std::string& message) {
  std::cerr << "cubeshot: " << message << "\n";
  return 2;
}

// Everything one run owns, in the order it is made. A window's frames take it over: a page's frames run
// after main() has returned.
struct Session {
  Options options;
  std::optional<game::SceneSettings> settings;
  std::unique_ptr<eng::SettingsStore> store;
  std::unique_ptr<game::SceneGraphics> graphics;  // made before the world, gone after it
  std::unique_ptr<eng::World> world;
  game::GameManager* gm = nullptr;
  game::MatchBot* bot = nullptr;
  bool pilePlaced = false;
  eng::FrameCost frames;

  ~Session() {
    world.reset();  // the game's last writes still reach the store
    game::Prefs::Bind(nullptr);
  }
};

// --until-over: the game has ended for good and its results panel has been open for a moment. The results
// open when the end clears lockToSuccess again (overrrr stays set until the next game).
class GameEnded {
 public:
  static constexpr double kSettleSeconds = 1.5;
  explicit GameEnded(const Session& s) : s_(s) {}
  bool operator()() {
    const game::GameManager& gm = *s_.gm;
    // A match has ended once the bot has seen its result through, or, played by hand, once its result
    // has been on screen a while.
    if (s_.bot) return s_.bot->done();
    const bool match = MatchMode(s_.options);
    const bool over = match ? game::MatchBot::ResultShown(gm, s_.options.mode == "same") : gm.overrrr && !gm.lockToSuccess;
    if (!over) {
      seenAt_ = -1.0;
      return false;
    }
    const double now = s_.world->clock().unscaledTime;
    if (seenAt_ < 0.0) seenAt_ = now;
    return now - seenAt_ >= kSettleSeconds;
  }

 private:
  const Session& s_;
  double seenAt_ = -1.0;
};

// The quit dialog's 退出 was pressed.
bool QuitAsked() { return game::ModeManager::instance && game::ModeManager::instance->quitRequested(); }

// Prints or writes the final state as asked; returns the exit code.
int Report(Session& s) {
  const Options& o = s.options;
  const int code = s.bot ? s.bot->ExitCode() : 0;
  if (o.report.empty() && o.reportFile.empty()) return code;
  const nlohmann::json report = game::SessionReport::Build(*s.world, *s.gm, s.store.get(), o.mode);
  const std::string text = report.dump(2);
  if (!o.report.empty()) std::cout << text << std::endl;
  if (!o.reportFile.empty()) {
    std::ofstream out(o.reportFile, std::ios::binary | std::ios::trunc);
    out << text << "\n";
    if (!out) {
      std::cerr << "cubeshot: cannot write " << o.reportFile << "\n";
      return 1;
    }
  }
  return code;
}

// The window or offscreen picture, made before the world and gone after it. Null (with the message
// printed) when it cannot be made.
std::unique_ptr<game::SceneGraphics> OpenGraphics(const Options& o, const game::SceneSettings& settings) {
  game::SceneGraphics::Options options;
  options.width = o.width;
  options.height = o.height;
  options.offscreen = !o.screenshot.empty();
  options.screenWidth = settings.screenWidth;
  options.fontPath = kFont;
  if (!options.offscreen && !eng::FrameLoop::InBrowser() && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY")) {
    Fail("no display to open a window on; use --headless, or --screenshot FILE for a picture");
    return nullptr;
  }
  std::string error;
  auto graphics = game::SceneGraphics::Create(options, &error);
  if (!graphics) Fail(error);
  return graphics;
}

// One frame of a window: the window's events, then the world's step (which draws and presents). False once
// the run is over.
bool PlayFrame(Session& s, float dt) {
  const Options& o = s.options;
  eng::World& world = *s.world;
  eng::GraphicsContext& context = s.graphics->context();
  auto& input = eng::InputSystem::Of(world);
  bool running = context.PumpEvents([&](const SDL_Event& e) {
    // Esc is the game's back key (the phone's; the page also turns the back gesture into it): it opens the
    // quit dialog, whose 退出 ends the run. Closing the window ends it too.
    // The pointer is scaled to the game's screen (the virtual screen's width, the window's shape), so
    // that a drag feels the same in a small window as on a phone and presses land on what is drawn.
    const auto mapping = eng::SdlInput::Mapping::OfWindow(context.Window(), eng::Screen::Size());
    eng::SdlInput::Forward(input, e, mapping);
  });
  const auto begin = std::chrono::steady_clock::now();
  world.Step(o.fixedStep ? static_cast<float>(o.frameTime) : dt);
  s.frames.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(), dt);
  PageHooks::FrameShown();
  if (o.seconds > 0.0 && world.clock().unscaledTime >= o.seconds) running = false;
  if (s.bot && s.bot->done()) running = false;
  return running && !QuitAsked();
}

// Plays in a window until it is closed (or --seconds pass), or takes the picture of --screenshot. Returns
// the exit code; in a page, where the frames run after main() has returned, 0 once they have started.
int RunWindow(std::shared_ptr<Session> s) {
  const Options& o = s->options;
  eng::World& world = *s->world;
  std::string error;
  if (!o.screenshot.empty()) {
    // Fixed 1/64 s frames up to the asked time (or the game's end), as in a headless run: the same picture
    // every time; a match's frames keep to the wall clock, as its service does.
    const bool paced = MatchMode(o);
    const bool taken = o.untilOver ? s->graphics->TakePicture(world, GameEnded(*s), o.seconds, o.screenshot, &error, paced)
                                   : s->graphics->TakePicture(world, o.at, o.screenshot, &error, paced);
    if (!taken) return Fail(error);
    return Report(*s);
  }
  // Fingers come as touches; the first one is also the mouse, as on a phone.
  eng::InputSystem::Of(world).SetMirrorTouchAsMouse(true);
  PageHooks::Attach([s] { return game::SessionReport::Build(*s->world, *s->gm, s->store.get(), s->options.mode); },
                    [s] { return s->frames.Summary(); });
  auto exitCode = std::make_shared<int>(-1);
  const auto frame = [s, exitCode](float dt) {
    // A page has no window to close: once the run is over it goes on showing its last picture.
    if (*exitCode >= 0) {
      s->graphics->renderer().DrawWorld(*s->world);
      return true;
    }
    if (PlayFrame(*s, dt)) return true;
    if (s->options.frameStats) std::cout << "frame stats: " << s->frames.Summary().dump() << std::endl;
    *exitCode = Report(*s);
    return eng::FrameLoop::InBrowser();
  };
  eng::FrameLoop::Run(world.clock().targetFrameRate, frame, nullptr);
  return std::max(*exitCode, 0);
}

// --pile in a two-scene match: the pile goes on the own board as soon as the match's session has begun,
// at the far end, where a match's shots do not push it onto the red line.
void PlacePileInMatch(Session& s) {
  if (s.pilePlaced || s.options.pile <= 0 || !s.gm->matchMode || !s.gm->inGame) return;
  game::TestPile::Place(*s.gm, s.options.pile, -30.0f);
  s.pilePlaced = true;
}

// A match plays against the battle service's wall clock, so a headless one is paced to real time (a
// frame of --frame-time every --frame-time seconds) instead of running as fast as it can. The bot's
// --bot-pause-at sends the app to the background there and brings it back 2 s later.
void RunMatchHeadless(Session& s) {
  const Options& o = s.options;
  eng::World& world = *s.world;
  auto& input = eng::InputSystem::Of(world);
  const auto start = std::chrono::steady_clock::now();
  const auto frame = std::chrono::duration<double>(o.frameTime);
  double resumeAt = -1.0;
  bool paused = false;
  GameEnded ended(s);
  for (std::int64_t k = 1;; ++k) {
    world.Step(static_cast<float>(o.frameTime));
    PlacePileInMatch(s);
    const double t = world.clock().unscaledTime;
    if (t >= o.seconds || (s.bot && s.bot->done()) || (o.untilOver && ended()) || QuitAsked()) break;
    if (s.bot && o.botPauseAt >= 0.0 && !paused && s.bot->SecondsInMatch() >= o.botPauseAt) {
      input.PushApplicationPause(true);
      paused = true;
      resumeAt = t + 2.0;
    }
    if (resumeAt >= 0.0 && t >= resumeAt) {
      input.PushApplicationPause(false);
      resumeAt = -1.0;
    }
    std::this_thread::sleep_until(start + k * frame);
  }
}

// The match modes start as the menu's buttons do: the two-scene match's start, the same-scene match's
// request; with --bot the bot presses them and plays.
void StartMatch(Session& s) {
  const Options& o = s.options;
  game::GameManager& gm = *s.gm;
  if (game::ModeManager* mode = gm.modeManager.Get()) {
    if (eng::GameObject* hud = mode->ingameUI.Get()) hud->SetActive(false);
  }
  game::NetMain* net = game::NetMain::instance;
  if (!net) return;
  if (o.bot) {
    eng::World& world = *s.world;
    game::MatchBot& bot = world.CreateObject("MatchBot").AddComponent<game::MatchBot>();
    bot.options.sameScene = o.mode == "same";
    bot.options.aim = o.botAim == "random" ? game::MatchBot::Aim::kRandom : game::MatchBot::Aim::kAuto;
    bot.options.idleAfter = static_cast<float>(o.botIdleAfter);
    bot.options.leaveAt = static_cast<float>(o.botLeaveAt);
    if (eng::GameObject* aim = world.Find("AutoAimAI")) {
      bot.autoAim = eng::Ref<game::AutoAimPlayer>(aim->GetComponent<game::AutoAimPlayer>());
    }
    gm.hooks.Add(bot);
    s.bot = &bot;
    return;
  }
  if (o.mode == "same") net->MatchRoom2();
  else net->OutStartLinkNet();
}

}  // namespace

int main(int argc, char** argv) {
  auto s = std::make_shared<Session>();
  Options& o = s->options;
  CLI::App app{"cubeshot: launch numbered cubes up a lane; equal cubes merge"};
  app.add_flag("--headless", o.headless, "run without a window or audio device");
  app.add_option("--mode", o.mode, "start straight in a mode instead of the main menu (--pile and --demo play endless)")
      ->check(CLI::IsMember({"menu", "endless", "water", "level", "match", "same"}));
  app.add_option("--seconds", o.seconds, "stop after this many seconds of real game time (headless: required)")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--frame-time", o.frameTime, "headless: seconds of one frame (default 1/64; 1/20 plays a slow phone)")
      ->check(CLI::Range(0.001, 0.25));
  app.add_option("--seed", o.seed, "seed of the world's random generator");
  app.add_option("--data-dir", o.dataDir, "folder of the settings store (headless and screenshot default: in memory)");
  app.add_option("--set", o.sets, "preset a stored key: key=value (repeatable)");
  app.add_option("--scene-set", o.sceneSets, "override a scene setting: path=value, e.g. session.coldtime=0.5");
  app.add_option("--scene", o.sceneFile, "scene settings file (default: data/scene.json)");
  app.add_option("--levels", o.levelsFile, "level table (default: data/levels.json)");
  app.add_option("--script", o.scriptFile, "timed input events (JSON)")->check(CLI::ExistingFile);
  app.add_option("--report", o.report, "print the final state to stdout")->check(CLI::IsMember({"json"}));
  app.add_option("--report-file", o.reportFile, "write the final state (JSON) to this file");
  app.add_option("--width", o.width, "window width")->check(CLI::Range(100, 8192));
  app.add_option("--height", o.height, "window height")->check(CLI::Range(100, 8192));
  app.add_option("--screenshot", o.screenshot, "draw offscreen and write a PNG of the frame at --at seconds");
  app.add_option("--at", o.at, "time of the screenshot in seconds")->check(CLI::Range(0.0, 3600.0));
  app.add_flag("--fixed-step", o.fixedStep,
               "window: every frame advances --frame-time (1/64 s), as in a headless run, whatever the real time");
  app.add_option("--pile", o.pile, "start with a resting pile of N cubes beyond the red line (frame-cost runs; a two-scene match: once it began)")
      ->check(CLI::Range(0, 600));
  app.add_flag("--autoplay", o.autoplay,
               "the auto-aim player plays the mode's game, as with the in-game AI switch on, until it ends");
  app.add_flag("--until-over", o.untilOver,
               "end the run (or take the --screenshot) once the game has ended and its results have been on screen "
               "for 1.5 s; --seconds is the limit");
  app.add_flag("--demo", o.demo, "the demo: the auto player at a twentieth of its pace, starting again after every end")
      ->excludes("--autoplay");
  const auto adStates = CLI::IsMember({"ready", "none", "fail-load", "fail-play"});
  app.add_option("--ad-rewarded", o.adRewarded,
                 "the local test network's rewarded videos: ready, none (never an ad), fail-load, fail-play")
      ->check(adStates);
  app.add_option("--ad-interstitial", o.adInterstitial, "the local test network's interstitials: as --ad-rewarded")
      ->check(adStates);
  app.add_flag("--frame-stats", o.frameStats, "window: print what the frames cost when the run ends");
  app.add_option("--date-url", o.dateUrl, "read the network day from this http(s) address (headless: no read without it)");
  app.add_option("--net-date", o.netDate, "answer the network day with yyyy-MM-dd, yyyy-MM-ddTHH:MM:SSZ, offline or nodate")
      ->excludes("--date-url");
  app.add_option("--battle", o.battle, "the battle service's address, host:port (default: the scene's, 127.0.0.1:7450)");
  app.add_flag("--bot", o.bot, "with --mode match or same: ask for the match and play it (exit 0 after a result, 3 with no opponent)");
  app.add_option("--bot-aim", o.botAim, "the bot's aim: auto (the auto-aim player's rule) or random")
      ->check(CLI::IsMember({"auto", "random"}));
  app.add_option("--bot-idle-after", o.botIdleAfter, "the bot stops shooting this many seconds into the match")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--bot-leave-at", o.botLeaveAt, "the bot leaves the match this many seconds into it")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--bot-pause-at", o.botPauseAt, "the bot's app goes to the background this many seconds into the match, for 2 s")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error, off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
  CLI11_PARSE(app, argc, argv);

  eng::InitLog({.file = {}, .level = o.logLevel, .quiet = false});

  // A pile or the demo needs a game: they start the endless one.
  if (o.mode == "menu" && (o.pile > 0 || o.demo)) o.mode = "endless";
  if (o.mode != "menu" && o.mode != "endless" && o.mode != "water" && o.mode != "level" && !MatchMode(o)) {
    return Fail("mode \"" + o.mode + "\" is not playable; use --mode menu, endless, water, level, match or same");
  }
  const bool botFlags = app.count("--bot-aim") + app.count("--bot-idle-after") + app.count("--bot-leave-at") +
                        app.count("--bot-pause-at") > 0;
  if ((o.bot || botFlags) && !MatchMode(o)) return Fail("--bot plays an online match: add --mode match or --mode same");
  if (botFlags && !o.bot) return Fail("--bot-aim, --bot-idle-after, --bot-leave-at and --bot-pause-at need --bot");
  if (o.headless && o.seconds <= 0.0) return Fail("--headless needs --seconds N (N > 0)");
  if (o.headless && !o.screenshot.empty()) return Fail("--screenshot draws a picture; leave out --headless");
  if (o.untilOver && o.seconds <= 0.0) return Fail("--until-over needs --seconds N, the longest the run may take");
  if (o.untilOver && !o.headless && o.screenshot.empty()) return Fail("--until-over ends a --headless run or a --screenshot");
  if (o.untilOver && o.demo) return Fail("--until-over: the demo starts again after every end; leave out --demo");
  if (!o.headless && !o.fixedStep && app.count("--frame-time") > 0)
    return Fail("--frame-time sets the frames of a --headless or --fixed-step run");

  std::string error;
  const std::string sceneFile =
      o.sceneFile.empty() ? game::SceneSettings::DefaultFile(CUBESHOT_DEFAULT_DATA_DIR) : o.sceneFile;
  s->settings = game::SceneSettings::LoadFile(sceneFile, error);
  if (!s->settings) return Fail(error);
  for (const std::string& kv : o.sceneSets) {
    const auto eq = kv.find('=');
    if (eq == std::string::npos) return Fail("--scene-set " + kv + ": expected path=value");
    if (!s->settings->Set(kv.substr(0, eq), kv.substr(eq + 1), error)) return Fail("--scene-set " + error);
  }
  if (!o.battle.empty()) {
    if (!game::ServiceFinder::PortOf(o.battle)) return Fail("--battle " + o.battle + ": expected host:port");
    s->settings->battle.address = o.battle;
  }
  ApplyAdState(o.adRewarded, s->settings->ads.rewarded);
  ApplyAdState(o.adInterstitial, s->settings->ads.interstitial);
  const game::SceneSettings& settings = *s->settings;

  std::optional<eng::InputScript> script;
  if (!o.scriptFile.empty()) {
    script = eng::InputScript::LoadFile(o.scriptFile, error, &game::SessionCommands::Commands());
    if (!script) return Fail(error);
  }

  // A picture is taken like a headless run: no sound out of the speakers, no player's saves touched.
  const bool capture = !o.screenshot.empty();
  if (capture) game::AudioManager::silentOutput = true;
  if (o.dataDir.empty()) {
    s->store = (o.headless || capture) ? eng::SettingsStore::OpenMemory()
                          : eng::SettingsStore::OpenFile(eng::SettingsStore::FileIn(eng::SettingsStore::DefaultDataDir()));
  } else {
    s->store = eng::SettingsStore::OpenFile(eng::SettingsStore::FileIn(o.dataDir));
  }
  for (const std::string& kv : o.sets) {
    if (!PresetKey(*s->store, kv, error)) return Fail(error);
  }
  game::Prefs::Bind(s->store.get());
  if (!SetDateSource(o, !o.headless && !capture, settings, error)) return Fail(error);

  // A window or picture is made first: the world's visuals point at its renderer until the world goes.
  if (!o.headless) {
    s->graphics = OpenGraphics(o, settings);
    if (!s->graphics) return 2;
  }

  s->world = std::make_unique<eng::World>(eng::WorldOptions{.seed = o.seed, .headless = o.headless});
  eng::World& world = *s->world;
  // The scene is laid out for the screen it is shown on: the virtual screen, or the window's shape.
  const glm::ivec2 virtualScreen(settings.screenWidth, settings.screenHeight);
  eng::Screen::SetSize(s->graphics ? s->graphics->ScreenSize() : virtualScreen);
  game::GameManager& gm = game::GameScene::Build(world, settings);
  s->gm = &gm;
  // The app's pause, resume and quit go to the data folder; runs that keep the store in memory keep them
  // in memory too.
  const std::string analyticsDir =
      !o.dataDir.empty() ? o.dataDir : (!o.headless && !capture ? eng::SettingsStore::DefaultDataDir().string() : "");
  if (game::AnalyticsForwarder* forwarder = game::AnalyticsForwarder::instance; forwarder && !analyticsDir.empty()) {
    forwarder->Use(std::make_unique<eng::FileAnalytics>(eng::FileAnalytics::FileIn(analyticsDir)));
  }
  // A table that does not hold is logged line by line and the game runs without levels; level mode then
  // has nothing to play.
  const std::string levelsFile =
      o.levelsFile.empty() ? game::LevelScene::DefaultTableFile(CUBESHOT_DEFAULT_DATA_DIR) : o.levelsFile;
  if (!game::LevelScene::LoadTable(gm, settings, levelsFile) && o.mode == "level") {
    return Fail(levelsFile + ": no level table to play (see the lines above)");
  }
  if (s->graphics) s->graphics->Attach(world, settings);
  if (script) {
    // A script that drives fingers is played as on a phone, where the first finger is also the mouse.
    for (const eng::ScriptEvent& e : script->events()) {
      const bool touch = e.type == eng::ScriptEvent::Type::TouchBegan || e.type == eng::ScriptEvent::Type::TouchMoved ||
                         e.type == eng::ScriptEvent::Type::TouchEnded || e.type == eng::ScriptEvent::Type::TouchCanceled;
      if (touch) eng::InputSystem::Of(world).SetMirrorTouchAsMouse(true);
    }
    eng::InputSystem::Of(world).SetScript(std::move(*script));
    eng::InputSystem::Of(world).SetScriptCommandHandler(
        [&gm](const eng::ScriptEvent& e) { game::SessionCommands::Run(gm, e); });
  }
  // The menu is the first screen; --mode starts straight in a mode, as its menu button does, or asks for a
  // match.
  if (MatchMode(o)) StartMatch(*s);
  else if (o.mode == "water") game::GameScene::StartWater(gm);
  else if (o.mode == "level") game::LevelScene::StartLevel(gm);
  else if (o.mode == "endless") game::GameScene::StartEndless(gm);
  if (o.pile > 0 && !MatchMode(o)) game::TestPile::Place(gm, o.pile);
  if (o.demo) {
    gm.StartAIPlay();
  } else if (o.autoplay) {
    gm.autoShoot = true;
    if (game::UIManager* ui = gm.uIManager.Get()) ui->ShowAi(true);
    gm.AutoShootPrepare();
  }
  if (!o.headless) return RunWindow(std::move(s));
  if (MatchMode(o)) {
    RunMatchHeadless(*s);
  } else if (o.untilOver) {
    GameEnded ended(*s);
    while (world.clock().unscaledTime + 1e-9 < o.seconds && !ended() && !QuitAsked()) {
      world.Step(static_cast<float>(o.frameTime));
    }
  } else {
    while (world.clock().unscaledTime + 1e-9 < o.seconds && !QuitAsked()) world.Step(static_cast<float>(o.frameTime));
  }
  return Report(*s);
}
