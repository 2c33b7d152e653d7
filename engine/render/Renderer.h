// The renderer: draws the world's cameras, mesh renderers, particle bursts and 3D texts each frame
// (step 7 of the frame loop, through RenderSystem), then the 2D overlays (the UI), then shows the picture.
//
// One frame, per camera in depth order: the sky (a gradient) or a plain clear; opaque meshes grouped by
// mesh, texture and look and drawn instanced; soft blob shadows multiplied onto the floor under every
// shadow caster; transparent meshes back to front; 3D texts; particles as instanced billboards. Lighting
// is a hemisphere ambient (sky and ground colours) plus one directional light with a glossy highlight and
// a rim, and a contact darkening near the shadow floor, which together give the soft toy-like look.
//
// The same calls work without a scene (BeginFrame / BeginCamera / Submit... / EndCamera / EndFrame), which
// is what tests, tools and benchmarks use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureCache.h"

namespace eng {

struct RenderSettings {
  glm::vec3 lightDirection{0.35f, -1.0f, -0.55f};  // where the light travels; normalised on use
  glm::vec3 lightColour{0.80f, 0.77f, 0.72f};
  glm::vec3 skyAmbient{0.47f, 0.52f, 0.62f};
  glm::vec3 groundAmbient{0.30f, 0.27f, 0.30f};
  bool shadows = true;
  float shadowPlaneY = 0.0f;      // the floor that receives blob shadows and contact darkening
  float shadowDarkness = 0.55f;   // 0 … 1 at contact
  float shadowSoftness = 0.45f;   // blur width as a fraction of the caster's footprint
  float shadowFadeHeight = 8.0f;  // casters this high above the floor cast no shadow
  float occlusionHeight = 1.0f;   // contact darkening fades out over this height above the floor
  float occlusionStrength = 0.35f;
  glm::vec3 fogColour{0.7f, 0.8f, 0.9f};
  float fogStart = 0.0f, fogEnd = 0.0f;  // along the view; end <= start: no fog
  float vignette = 0.0f;                 // 0 … 1: darkening of the picture's corners under the UI
  glm::vec3 vignetteColour{0.08f, 0.04f, 0.18f};
  int msaaSamples = 4;
};

struct RendererOptions {
  FontSettings font;
  RenderSettings settings;
  // The screen the program reads (eng::Screen: UI layout, pointer, camera screen points) is this many units
  // wide with the picture's shape, and 2D overlays are drawn in those units, scaled to the picture: a game
  // laid out for a 1080-wide phone looks and reacts the same in a 540-wide window. 0: the picture's pixels.
  int logicalWidth = 0;
};

// What one camera sees and how its background looks (the Camera component fills one of these).
struct CameraView {
  CameraParams params;
  int clear = 0;  // 0 gradient, 1 solid colour, 2 depth only, 3 nothing (CameraClear values)
  glm::vec3 background{0.19f, 0.30f, 0.47f};
  glm::vec3 skyTop{0.6f, 0.75f, 0.95f};
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // fractions of the picture
};

struct FrameStats {
  int drawCalls = 0;
  int instances = 0;
  int triangles = 0;
  int shadows = 0;
  int particles = 0;
  int cameras = 0;
};

class RenderTarget;
class ShaderProgram;
class SpriteBatch;
class World;

class Renderer {
 public:
  // Builds the programs, the frame buffers and the glyph atlas on the current context. A missing font or a
  // shader the driver rejects gives nullptr and the reason.
  static std::unique_ptr<Renderer> Create(GraphicsContext& context, const RendererOptions& options,
                                          std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderSettings& Settings() { return settings_; }
  GlyphAtlas& Glyphs() { return *atlas_; }
  TextureCache& Textures() { return TextureCache::Shared(); }
  GraphicsContext& Context() { return context_; }
  glm::ivec2 PictureSize() const;
  // What eng::Screen reads for a picture of `picture` pixels (see RendererOptions::logicalWidth).
  glm::ivec2 ScreenSizeFor(glm::ivec2 picture) const;

  // ---- scene: draws every active camera of `world` and presents (RenderSystem calls it each frame) ----
  void DrawWorld(World& world);
  // 2D drawing after every camera, in the order added (the UI adds one), in screen units (eng::Screen;
  // the picture's pixels unless a logical width is set). Returns an id for removal. The batch is the
  // engine's own (engine/render/internal/SpriteBatch.h): games put 2D on the screen through the UI canvas.
  using Overlay = std::function<void(SpriteBatch& batch, glm::ivec2 screenSize)>;
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);
  bool presentOnDraw = true;  // false: DrawWorld draws but leaves EndFrame to the caller

  // ---- immediate use ----
  void BeginFrame();  // sizes the frame buffer to the window or offscreen picture, resets the statistics
  void BeginCamera(const CameraView& view);
  void Submit(Mesh* mesh, Material* material, const glm::mat4& model, bool castShadow = true);
  void SubmitParticles(const ParticleSystem& system);
  // Text in the world: `model` places the text plane (see TextMesh3D), sizes in world units per em.
  void SubmitText(const std::string& utf8, const glm::mat4& model, float characterSize, const glm::vec4& colour,
                  TextAlign align = TextAlign::Center, glm::vec2 pivot = {0.5f, 0.5f},
                  const glm::vec4& outline = glm::vec4(0.0f), float outlineWidth = 0.06f, float lineSpacing = 1.0f);
  void EndCamera();
  void DrawOverlays();
  void EndFrame();  // resolves the picture and shows it in the window
  const FrameStats& Stats() const { return stats_; }

  // ---- screenshots: the last finished picture ----
  Image ReadPixels();
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

 private:
  struct DrawItem {
    Mesh* mesh;
    Material* material;
    std::uint32_t texture;
    glm::mat4 model;
    float sortDepth;
    bool castShadow;
  };
  struct TextItem {
    std::string text;
    glm::mat4 model;
    float size;
    glm::vec4 colour, outline;
    float outlineWidth, lineSpacing;
    TextAlign align;
    glm::vec2 pivot;
    float sortDepth;
  };

  Renderer(GraphicsContext& context, const RendererOptions& options);
  bool Init(std::string* error);
  void DrawSky(const CameraView& view);
  void DrawVignette();
  void DrawItems(std::vector<DrawItem>& items, bool transparent);
  void DrawShadows();
  void DrawParticles();
  void DrawTexts();
  void SetMeshUniforms(ShaderProgram& program, const Material& material);

  GraphicsContext& context_;
  RenderSettings settings_;
  FontSettings fontSettings_;
  int logicalWidth_ = 0;
  std::unique_ptr<GlyphAtlas> atlas_;
  // The frame buffers, programs and 2D batch are the renderer's own (engine/render/internal).
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<ShaderProgram> meshProgram_, skyProgram_, shadowProgram_, particleProgram_, vignetteProgram_;
  std::unique_ptr<SpriteBatch> batch_;
  std::uint32_t instanceBuffer_ = 0, shadowBuffer_ = 0, shadowVao_ = 0, particleBuffer_ = 0, particleVao_ = 0;
  std::uint32_t skyVao_ = 0, whiteTexture_ = 0;

  CameraView view_;
  glm::mat4 viewProj_{1.0f};
  glm::ivec2 viewportSize_{1, 1};
  std::vector<DrawItem> opaque_, transparent_;
  std::vector<const ParticleSystem*> particleSystems_;
  std::vector<TextItem> texts_;
  std::vector<MeshInstance> instances_;
  struct ShadowInstance {
    float centreYaw[4];
    float extent[4];
  };
  struct ParticleInstance {
    float positionSize[4];
    float colour[4];
    float spinShape[4];
  };
  std::vector<ShadowInstance> shadows_;  // per-frame instance data; the capacity stays
  std::vector<ParticleInstance> particles_;
  FrameStats stats_;
  bool inFrame_ = false;
  bool inCamera_ = false;

  std::vector<std::pair<int, Overlay>> overlays_;
  int nextOverlayId_ = 1;
};

}  // namespace eng
