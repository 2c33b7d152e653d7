// The tunable values of the scene, read from data/scene.json: the session controller's scene settings,
// the lane's layout, the camera, the lane's look (colours, fog, gloss: what the game, the demos and the
// benchmarks all draw), and the physics of cubes, floor and walls. Every value has a default, so a
// file only needs the values it changes; an unknown key, a wrong type or a value out of range is an error
// with the key's path in its message, and the scene is not built from it.
#pragma once

#include "game/meta/MetaSettings.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <optional>
#include <string>
#include <string>
#include <string_view>

namespace game {

struct SceneSettings {
  // Session controller (the values an editor would hold on it).
  struct Session {
    bool admin = false;
    bool sync = false;
    int waterCamSize = 27;
    int jumpRate = 30;          // percent chance of the aimed hop after a merge
    int continuousAdd = 10;
    float aIAimTime = 1.0f;
    float matchTime = 120.0f;
    float sameCamSize = 27.0f;
    float sameCamyPos = 39.9f;
    float coldtime = 0.3f;      // merge cooldown, seconds
    float sizeRatio = 0.18f;    // cube growth per value step
    float jinengcoldTime = 1.0f;
    float turnTime = 15.0f;
    float toleranceRate = 0.1f;
    float levelAimBox = 2048.0f;
  } session;

  // The lane: floor from backZ to farZ, walls on both sides and at both ends.
  struct Lane {
    float halfWidth = 10.0f;
    float backZ = -2.0f;       // behind the launcher
    float farZ = -46.0f;       // the far end wall's inner face
    float launcherZ = -6.0f;
    float launcherHeight = 1.0f;
    float redLineZ = -16.0f;
    float redLineDepth = 0.4f;
    float redLineHeight = 3.0f;
    float wallHeight = 6.0f;   // drawn height of the walls (they stop cubes up to the lid)
    float wallThickness = 2.0f;
    float lidHeight = 24.0f;   // an unseen lid keeps wild hops inside the lane
    glm::vec3 nextPosition{-7.5f, 1.0f, -3.5f};  // screen right: the camera looks back along -Z
    glm::vec3 launchPool{0.0f, 0.02f, -6.0f};
  } lane;

  // The play camera: orthographic, looking up the lane from behind the launcher. Where it stands along the
  // lane follows from the screen (LaneLook::FrameCamera).
  struct Camera {
    float height = 39.9f;
    float pitch = 38.0f;       // degrees below the horizon, looking up the lane
    float size = 23.0f;        // orthographic size before the controller sets its own
    float nearClip = 0.3f;
    float farClip = 300.0f;
    float pileHeight = 8.0f;   // how high the pile at the far wall is framed
  } camera;

  // The lane's look.
  struct Look {
    glm::vec3 sky{0.74f, 0.80f, 0.98f};       // background and fog
    glm::vec3 skyTop{0.55f, 0.72f, 1.0f};
    float fogStart = 90.0f;    // along the view from the camera (the islands beyond the lane stay clear)
    float fogEnd = 150.0f;
    float vignette = 0.3f;
    glm::vec3 ground{0.40f, 0.46f, 0.84f};    // around the lane
    glm::vec3 lane{0.70f, 0.77f, 0.97f};
    glm::vec3 rail{0.97f, 0.74f, 0.86f};
    float railWidth = 1.2f;
    float railHeight = 1.4f;
    glm::vec4 redLine{1.0f, 0.25f, 0.32f, 0.85f};
    glm::vec3 poolLow{0.42f, 0.38f, 0.62f};   // the launch pad by the value pool in force
    glm::vec3 poolMid{0.35f, 0.70f, 0.95f};
    glm::vec3 poolHigh{0.95f, 0.62f, 0.22f};
    float padSize = 4.6f;
    float cubeSpecular = 0.9f;
    float cubeShininess = 90.0f;
  } look;
  // The projectile mode's nozzle at the launcher: how far it sweeps to each side, and how far its launch
  // point is tilted up (+) or down (-) from the push's own 31 ... 37 degrees of rise.
  struct Water {
    float nozzleMax = 30.0f;   // degrees
    float firePitch = 0.0f;    // degrees
  } water;

  // Level mode: where its 14 columns stand, in three staggered rows at the far end of the lane (column 1
  // at the screen's left, so at +x; columns 1, 4, 7 ... in the back row, 2, 5, 8 ... in the middle, 3, 6,
  // 9 ... in front). A column's slot 0 stands 0.5 below its base, each slot 2.5 above the one under it.
  struct Level {
    std::array<glm::vec3, 14> columns = DefaultColumns();
    static std::array<glm::vec3, 14> DefaultColumns();
  } level;

  struct Physics {
    float cubeMass = 2.2f;
    float cubeDrag = 0.35f;
    float cubeAngularDrag = 0.9f;
    float cubeMaxAngularVelocity = 9.0f;
    float cubeFriction = 0.45f;
    float cubeBounciness = 0.0f;
    float floorFriction = 0.45f;
    float wallFriction = 0.1f;
    float wallBounciness = 0.25f;
    float triggerMargin = 0.08f;  // the trigger box is this much larger than the solid box (fraction)
    bool continuous = true;       // sweep fast cubes so they stop at walls
    int solverIterations = 12;
  } physics;

  // The progression managers' scene data (scenes, prices, the wheel, themes, the date address): the
  // file's groups "maps", "mapUnlock", "shop", "luckyRoll", "effects" and "services".
  MetaSettings meta;

  // The ad network's identifiers (issued by the network; the app key is a credential and never logged) and
  // the local test network's behaviour per kind of ad, so every path of the ads can be tried.
  struct Ads {
    std::string appId;                  // a lowercase letter and 13 lowercase hexadecimal digits
    std::string appKey;                 // 32 lowercase hexadecimal digits
    std::string rewardedPlacement;      // same form as the app id
    std::string interstitialPlacement;  // same form as the app id
    std::string customPlacement;        // same form: the placement the initialiser gives fixed custom data
    struct Local {
      bool noAdReady = false;  // loads never finish
      bool failLoad = false;   // every load fails
      bool failPlay = false;   // every show of a ready ad fails
      float loadSeconds = 0.5f;
      float showSeconds = 15.0f;  // the countdown of a shown ad
    };
    Local rewarded{};
    Local interstitial{.showSeconds = 5.0f};
  } ads;
  // The online session: where the battle service is, whether the game serves itself when nothing answers
  // there, the development identity (the environment's CUBESHOT_BATTLE_GAME replaces it; the key is a
  // credential and never logged), the match-found name plates and the same-scene turn's limit.
  struct Battle {
    std::string address = "127.0.0.1:7450";
    bool embeddedServer = true;
    float probeSeconds = 0.5f;
    std::string gameId;     // three lowercase letters, a hyphen, eight lowercase letters or digits
    std::string secretKey;  // 40 lowercase hexadecimal digits
    bool gameCenter = false;
    std::string gameCenterName;
    float plateFar = 760.0f;   // the name plates come in from this far out (canvas x) ...
    float plateNear = 250.0f;  // ... to this far from the centre
    float turnEndSeconds = 10.0f;  // a same-scene turn ends at most this long after its shot
  } battle;
  // The prop manager.
  struct Props {
    int adminFirstPresses = 5;   // presses of the admin gesture's first hidden control that arm it
    int adminSecondPresses = 5;  // then of the second, which fill the universal-cube stock
    glm::vec3 blastSize{10.0f, 8.0f, 10.0f};  // the bomb's blast range, world units (each 0.1 ... 100)
    int freeGiveCount = 1;       // free props a game, given when a merge offer is left alone
    float fulladTime = 300.0f;   // seconds of play between two full-screen ads of the offers
    bool onlyOneTime = true;     // the 128 and 256 merge offers come once a game
  } props;

  // The virtual screen of headless runs.
  int screenWidth = 1080;
  int screenHeight = 2340;

  // Reads settings from JSON text; nothing on error, with the message in `error`.
  static std::optional<SceneSettings> Parse(std::string_view json, std::string& error,
                                            std::string_view source = "scene settings");
  static std::optional<SceneSettings> LoadFile(const std::string& path, std::string& error);
  // The settings file a program reads by default: $CUBESHOT_SOURCE_DIR/data/scene.json when that is set
  // (tests, a source checkout), else scene.json in `dataDir` (where the program's data was installed).
  static std::string DefaultFile(const std::string& dataDir);
  static std::optional<SceneSettings> LoadDefault(const std::string& dataDir, std::string& error) {
    return LoadFile(DefaultFile(dataDir), error);
  }
  // Sets one value by its dotted path ("session.coldtime"); false with a message when the key is unknown or
  // the value does not fit.
  bool Set(std::string_view path, std::string_view value, std::string& error);
};

}  // namespace game
