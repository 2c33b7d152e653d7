/*
 * Draws a world into a frame buffer one camera at a time, then resolves and presents the picture.
 * BeginFrame clears the target, BeginCamera sets the camera's rectangle and empties the draw
 * lists, the Submit calls fill them, and EndCamera sorts and draws them. The vignette and the
 * overlays follow once the cameras are done, and EndFrame presents. The flags inFrame_ and
 * inCamera_ hold this order together: drawing starts a missing frame, EndFrame closes an open
 * camera, and submissions outside a camera are dropped. The draw passes share GL state, so their
 * order inside EndCamera matters.
 */
#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/Assert.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh3D.h"
#include "engine/render/internal/RenderTarget.h"
#include "engine/render/internal/ShaderProgram.h"
#include "engine/render/internal/ShaderSources.h"
#include "engine/render/internal/SpriteBatch.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng {

namespace {

// Everything that splits an instanced batch, in sort order.
auto BatchKey(const Mesh* mesh, const Material* m, std::uint32_t texture) {
  // DrawItems sets uniforms from the first item of a batch only, so whatever SetMeshUniforms reads
  // from a material must be part of this key. Colour and UV transform are left out because they
  // travel with each instance. The material pointer is left out too, so separate materials with
  // equal settings still share a batch.
  return std::make_tuple(mesh->primitive == MeshPrimitive::Lines, mesh, texture, m->lit, m->doubleSided,
                         m->blend == BlendMode::Additive, m->groundOcclusion, m->specular, m->shininess, m->rim);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(GraphicsContext& context, const RendererOptions& options,
                                           std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::unique_ptr<Renderer> renderer(new Renderer(context, options));
  // A failed Init destroys the partly built renderer here, and the caller gets null with the
  // reason in error.
  if (!renderer->Init(error)) return nullptr;
  return renderer;
}

Renderer::Renderer(GraphicsContext& context, const RendererOptions& options)
    : context_(context),
      settings_(options.settings),
      fontSettings_(options.font),
      logicalWidth_(options.logicalWidth),
      target_(std::make_unique<RenderTarget>()),
      meshProgram_(std::make_unique<ShaderProgram>()),
      skyProgram_(std::make_unique<ShaderProgram>()),
      shadowProgram_(std::make_unique<ShaderProgram>()),
      particleProgram_(std::make_unique<ShaderProgram>()),
      vignetteProgram_(std::make_unique<ShaderProgram>()),
      batch_(std::make_unique<SpriteBatch>()) {}

glm::ivec2 Renderer::ScreenSizeFor(glm::ivec2 picture) const {
  // Without a logical width, or with an empty picture, the size passes through unchanged, which
  // also avoids a division by zero. Otherwise the height follows the picture's shape: logical
  // width 1080 and a 1170 x 2532 picture give 1080 x 2337.
  if (logicalWidth_ <= 0 || picture.x <= 0 || picture.y <= 0) return picture;
  const double height = static_cast<double>(logicalWidth_) * picture.y / picture.x;
  return {logicalWidth_, std::max(1, static_cast<int>(std::lround(height)))};
}

Renderer::~Renderer() {
  // Deleting GL names needs a current context, so at epoch 0 the delete calls are skipped.
  if (GraphicsContext::CurrentEpoch() == 0) return;
  GLuint buffers[] = {instanceBuffer_, shadowBuffer_, particleBuffer_};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {shadowVao_, particleVao_, skyVao_};
  glDeleteVertexArrays(3, arrays);
  glDeleteTextures(1, &whiteTexture_);
}

bool Renderer::Init(std::string* error) {
  atlas_ = GlyphAtlas::Open(fontSettings_, error);
  if (!atlas_) return false;
  // The chain stops at the first failure, so error describes the program or batch that failed.
  if (!meshProgram_->Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !skyProgram_->Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !shadowProgram_->Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !particleProgram_->Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
      !vignetteProgram_->Build("vignette", shaders::kSkyVertex, shaders::kVignetteFragment, error) ||
      !batch_->Init(error)) {
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Room for 64 instances is only a starting size, not a limit: DrawItems allocates the store anew
  // for each batch.
  glBufferData(GL_ARRAY_BUFFER, 64 * sizeof(MeshInstance), nullptr, GL_STREAM_DRAW);

  glGenVertexArrays(1, &shadowVao_);
  glGenBuffers(1, &shadowBuffer_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  // Each attribute is four floats, 16 bytes apart, so ShadowInstance must keep centreYaw first and
  // extent second with no gap. The divisor of 1 advances them once per instance. No per-vertex
  // data is bound, so the shader can tell the quad's four corners apart only by vertex number.
  for (int i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), reinterpret_cast<void*>(i * 16));
    glVertexAttribDivisor(i, 1);
  }
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  // Same scheme with three groups of four floats: positionSize, colour and spinShape, in that
  // order. A change to ParticleInstance must be matched here.
  for (int i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(i * 16));
    glVertexAttribDivisor(i, 1);
  }
  // This vertex array has no attributes at all. The sky and the vignette each draw one triangle
  // with it, from vertex numbers alone.
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Stands in for a missing texture, so that textured and plain materials run through the same
  // shader: sampling it yields 1 in every channel.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; with this single level the texture would be
  // incomplete and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  if (!target_->Ensure(context_.DrawableSize(), settings_.msaaSamples)) {
    *error = "cannot create the frame buffer";
    return false;
  }
  // One check covers all the GL calls above. It also picks up an error left pending from before
  // Init.
  const GLenum glError = glGetError();
  if (glError != GL_NO_ERROR) {
    *error = "OpenGL error during renderer set-up: " + std::to_string(glError);
    return false;
  }
  return true;
}

int Renderer::AddOverlay(Overlay overlay) {
  // Ids count upward and are not reused, so an old id cannot remove a newer overlay. Overlays are
  // drawn in the order they were added.
  overlays_.emplace_back(nextOverlayId_, std::move(overlay));
  return nextOverlayId_++;
}

void Renderer::RemoveOverlay(int id) {
  // An unknown id changes nothing. An overlay must not call this or AddOverlay while being drawn,
  // because DrawOverlays is then iterating over the same list.
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const auto& o) { return o.first == id; }),
                  overlays_.end());
}

// ---------------------------------------------------------------------------------------------------------
// Frames and cameras

void Renderer::BeginFrame() {
  const glm::ivec2 size = context_.DrawableSize();
  if (!target_->Ensure(size, settings_.msaaSamples)) spdlog::error("render: frame buffer lost");
  // Game code sees the logical size, the same one DrawOverlays hands to the overlays, so both work
  // in the same coordinates.
  Screen::SetSize(ScreenSizeFor(size));
  target_->MarkDirty();
  target_->BindForDrawing();
  // glClear obeys the scissor box and the depth mask. Leftover state from a camera would limit the
  // clear to its rectangle or leave old depth values in place.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.08f, 0.09f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  stats_ = FrameStats();
  inFrame_ = true;
}

void Renderer::BeginCamera(const CameraView& view) {
  if (!inFrame_) BeginFrame();
  view_ = view;
  const glm::vec2 picture(target_->Size());
  // The viewport is given in fractions of the picture: (0.5, 0, 0.5, 1) on a picture 1080 wide
  // starts at x = 540 and is 540 wide. Width and height stay at least 1, which keeps the aspect
  // ratio in DrawSky free of a division by zero.
  const glm::vec4 vp = glm::clamp(view.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
  const int x0 = static_cast<int>(std::lround(vp.x * picture.x));
  const int y0 = static_cast<int>(std::lround(vp.y * picture.y));
  const int w = std::max(1, static_cast<int>(std::lround(vp.z * picture.x)));
  const int h = std::max(1, static_cast<int>(std::lround(vp.w * picture.y)));
  viewportSize_ = {w, h};
  target_->BindForDrawing();
  glViewport(x0, y0, w, h);
  glScissor(x0, y0, w, h);
  // The viewport does not limit glClear, so the scissor box is what keeps this camera's clear off
  // the rest of the picture.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // 1 clears colour and depth, 2 clears depth only and keeps the picture of earlier cameras, and 0
  // clears depth and then paints the sky. Other values clear nothing.
  if (view.clear == 1) {
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (view.clear == 2 || view.clear == 0) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  if (view.clear == 0) DrawSky(view);
  // The projection uses the size of this camera's rectangle, not of the whole picture, so a split
  // screen is not stretched.
  viewProj_ = CameraMath::ViewProjection(view.params, glm::vec2(viewportSize_));
  opaque_.clear();
  transparent_.clear();
  particleSystems_.clear();
  texts_.clear();
  inCamera_ = true;
  ++stats_.cameras;
}

void Renderer::DrawSky(const CameraView& view) {
  // With the depth test off nothing is written to the depth buffer either, so everything drawn
  // later covers the sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyProgram_->Use();
  skyProgram_->Set("uTop", view.skyTop);
  skyProgram_->Set("uBottom", view.background);
  skyProgram_->Set("uGlow", 0.10f);
  skyProgram_->Set("uAspect", static_cast<float>(viewportSize_.x) / static_cast<float>(viewportSize_.y));
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void Renderer::DrawVignette() {
  if (settings_.vignette <= 0.0f) return;
  target_->BindForDrawing();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // The colour factor of GL_ONE means the source colour is expected to be already multiplied by
  // its alpha. EndCamera, DrawParticles and DrawOverlays use the same blend.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  vignetteProgram_->Use();
  vignetteProgram_->Set("uStrength", std::min(settings_.vignette, 1.0f));
  vignetteProgram_->Set("uTint", settings_.vignetteColour);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void Renderer::Submit(Mesh* mesh, Material* material, const glm::mat4& model, bool castShadow) {
  CUBESHOT_ASSERT(inCamera_, "Submit outside BeginCamera / EndCamera");
  // Meshes and materials are kept as raw pointers and read again in EndCamera, so they must stay
  // alive until then. A mesh without indices is dropped here.
  if (!inCamera_ || mesh == nullptr || material == nullptr || mesh->indices.empty()) return;
  DrawItem item;
  item.mesh = mesh;
  item.material = material;
  std::uint32_t texture = material->texture ? material->texture->GlId() : 0;
  item.texture = texture != 0 ? texture : whiteTexture_;
  item.model = model;
  // Depth is measured along the view direction from the object's origin, not as straight distance:
  // from a camera at zero looking down -z, an object at (3, 0, -10) has depth 10.
  item.sortDepth = glm::dot(glm::vec3(model[3]) - view_.params.position, CameraMath::Forward(view_.params));
  item.castShadow = castShadow && mesh->primitive == MeshPrimitive::Triangles;
  (material->DrawsTransparent() ? transparent_ : opaque_).push_back(item);
}

void Renderer::SubmitParticles(const ParticleSystem& system) {
  CUBESHOT_ASSERT(inCamera_, "SubmitParticles outside BeginCamera / EndCamera");
  // Only the system's address is kept. Its particles are read in EndCamera, so the system must
  // outlive the camera pass.
  if (inCamera_ && system.AliveCount() > 0) particleSystems_.push_back(&system);
}

void Renderer::SubmitText(const std::string& utf8, const glm::mat4& model, float characterSize,
                          const glm::vec4& colour, TextAlign align, glm::vec2 pivot, const glm::vec4& outline,
                          float outlineWidth, float lineSpacing) {
  CUBESHOT_ASSERT(inCamera_, "SubmitText outside BeginCamera / EndCamera");
  if (!inCamera_ || utf8.empty() || characterSize <= 0.0f) return;
  TextItem t{utf8,  model, characterSize, colour, outline, outlineWidth, lineSpacing, align, pivot,
             glm::dot(glm::vec3(model[3]) - view_.params.position, CameraMath::Forward(view_.params))};
  texts_.push_back(std::move(t));
}

// Opaque items go first and fill the depth buffer. Shadows then darken what is already there, and
// transparent items, texts and particles blend on top in that order. A call without an open camera
// does nothing.
void Renderer::EndCamera() {
  if (!inCamera_) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);

  meshProgram_->Use();
  meshProgram_->Set("uViewProj", viewProj_);
  meshProgram_->Set("uTexture", 0);
  meshProgram_->Set("uOrtho", view_.params.orthographic ? 1 : 0);
  meshProgram_->Set("uCameraPos", view_.params.position);
  meshProgram_->Set("uViewDir", CameraMath::Forward(view_.params));
  // The light direction must not be zero, as normalising it would give no usable vector.
  meshProgram_->Set("uLightDir", glm::normalize(settings_.lightDirection));
  meshProgram_->Set("uLightColour", settings_.lightColour);
  meshProgram_->Set("uSkyAmbient", settings_.skyAmbient);
  meshProgram_->Set("uGroundAmbient", settings_.groundAmbient);
  meshProgram_->Set("uGroundY", settings_.shadowPlaneY);
  meshProgram_->Set("uAoHeight", std::max(settings_.occlusionHeight, 1e-3f));
  meshProgram_->Set("uAoStrength", settings_.occlusionStrength);
  meshProgram_->Set("uFogColour", settings_.fogColour);
  meshProgram_->Set("uFogRange", glm::vec2(settings_.fogStart, settings_.fogEnd));

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawItems(opaque_, false);
  if (settings_.shadows) DrawShadows();

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended things are still hidden by opaque ones, but they write no depth, so they cannot cut
  // holes in each other.
  glDepthMask(GL_FALSE);
  // DrawShadows leaves its own program bound and blending off, which is why the program and the
  // blend state are set again after it.
  meshProgram_->Use();
  DrawItems(transparent_, true);
  DrawTexts();
  DrawParticles();

  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  inCamera_ = false;
}

void Renderer::SetMeshUniforms(ShaderProgram& program, const Material& m) {
  program.Set("uLit", m.lit ? 1 : 0);
  program.Set("uAdditive", m.blend == BlendMode::Additive ? 1 : 0);
  program.Set("uSpecular", m.specular);
  program.Set("uShininess", std::max(m.shininess, 1.0f));
  program.Set("uRim", m.rim);
  program.Set("uGroundAo", m.groundOcclusion ? 1 : 0);
}

// Sorts the items, then draws each run of neighbours with equal keys as one instanced call. A
// hundred cubes with the same mesh and settings but different colours make one call with 100
// instances.
void Renderer::DrawItems(std::vector<DrawItem>& items, bool transparent) {
  if (items.empty()) return;
  if (transparent) {
    // Blending needs far things drawn before near ones, within each render queue. The stable sort
    // keeps submission order for ties, so equal depths do not flicker. Batches form only between
    // neighbours: an order of A, B, A costs three calls.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
      return a.sortDepth > b.sortDepth;
    });
  } else {
    // Depth writes settle what is visible among opaque items, so they can be ordered purely for
    // large batches.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      return BatchKey(a.mesh, a.material, a.texture) < BatchKey(b.mesh, b.material, b.texture);
    });
  }
  glActiveTexture(GL_TEXTURE0);
  std::size_t i = 0;
  while (i < items.size()) {
    const DrawItem& first = items[i];
    const auto key = BatchKey(first.mesh, first.material, first.texture);
    instances_.clear();
    std::size_t j = i;
    for (; j < items.size() && BatchKey(items[j].mesh, items[j].material, items[j].texture) == key; ++j) {
      MeshInstance inst;
      std::memcpy(inst.model, glm::value_ptr(items[j].model), sizeof inst.model);
      const glm::vec4& c = items[j].material->colour;
      const glm::vec4 uv = items[j].material->UvTransform();
      std::memcpy(inst.colour, glm::value_ptr(c), sizeof inst.colour);
      std::memcpy(inst.uvTransform, glm::value_ptr(uv), sizeof inst.uvTransform);
      instances_.push_back(inst);
    }
    Mesh* mesh = first.mesh;
    const Material& material = *first.material;
    const bool lines = mesh->primitive == MeshPrimitive::Lines;
    if (material.doubleSided || lines) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    }
    SetMeshUniforms(*meshProgram_, material);
    // Lines are unlit whatever their material says. This must follow SetMeshUniforms, which has
    // just set uLit from the material.
    if (lines) meshProgram_->Set("uLit", 0);
    glBindTexture(GL_TEXTURE_2D, first.texture);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A new store is allocated for each batch, so draws already queued keep the data they were
    // issued with.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)), instances_.data(),
                 GL_STREAM_DRAW);
    const GLuint vao = mesh->VertexArray(instanceBuffer_);
    glBindVertexArray(vao);
    glDrawElementsInstanced(lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(mesh->indices.size()),
                            GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(instances_.size());
    stats_.triangles += static_cast<int>(mesh->TriangleCount() * instances_.size());
    i = j;
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // DrawShadows does not set culling itself and relies on it being off.
  glDisable(GL_CULL_FACE);
}

void Renderer::DrawShadows() {
  std::vector<ShadowInstance>& shadows = shadows_;
  shadows.clear();
  const glm::vec3 light = glm::normalize(settings_.lightDirection);
  // How far a shadow slides sideways per unit of height: light (0.6, -0.8, 0) gives 0.75 along x.
  // The floor of 0.25 keeps a nearly level light from throwing shadows very far.
  const glm::vec2 lightSlide = glm::vec2(light.x, light.z) / std::max(-light.y, 0.25f);
  auto add = [&](const DrawItem& item) {
    if (!item.castShadow) return;
    const glm::vec3 bmin = item.mesh->BoundsMin(), bmax = item.mesh->BoundsMax();
    glm::vec3 lo(1e30f), hi(-1e30f);
    // The three bits of c choose min or max on x, y and z, which visits all eight corners. Their
    // world positions give an axis-aligned box around the turned mesh.
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 corner((c & 1) ? bmax.x : bmin.x, (c & 2) ? bmax.y : bmin.y, (c & 4) ? bmax.z : bmin.z);
      const glm::vec3 w = glm::vec3(item.model * glm::vec4(corner, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    const float height = hi.y - lo.y;
    if (height <= 1e-4f) return;  // flat things (the floor itself) cast nothing
    const float above = lo.y - settings_.shadowPlaneY;
    // An object may be sunk by up to half its height and still cast: with height 1, a bottom at
    // -0.4 counts as resting on the floor, while -0.6 casts nothing.
    if (above < -0.5f * height) return;  // sunk below the floor
    const float h = std::max(above, 0.0f);
    // Falls from 1 on the floor to 0 at shadowFadeHeight: with a fade height of 5, an object 2
    // above the floor gets 0.6.
    const float fade = 1.0f - h / std::max(settings_.shadowFadeHeight, 1e-3f);
    if (fade <= 0.0f) return;

    glm::vec2 half;
    float yaw = 0.0f;
    const glm::vec3 ax(item.model[0]), ay(item.model[1]), az(item.model[2]);
    // The limit of 0.95 allows a tilt of about 18 degrees. Up to there the blob takes the mesh's
    // own width and depth and turns with it; beyond that it uses the world box without a turn.
    if (std::abs(glm::normalize(ay).y) > 0.95f) {  // upright (or upside down): follow its turn
      half = {0.5f * (bmax.x - bmin.x) * glm::length(ax), 0.5f * (bmax.z - bmin.z) * glm::length(az)};
      // A turn by an angle about y moves the x axis to (cos, 0, -sin), so this gives the angle
      // back: an axis of (0, 0, -1) means 90 degrees.
      yaw = std::atan2(-ax.z, ax.x);
    } else {
      half = {0.5f * (hi.x - lo.x), 0.5f * (hi.z - lo.z)};
    }
    // Higher objects get a wider, paler blob. At 2 above the floor it grows by 1.24, and with fade
    // 0.6 the darkness is multiplied by 0.36 / 1.24, about 0.29.
    const float grow = 1.0f + h * 0.12f;
    half *= grow;
    const glm::vec2 slide = lightSlide * (h + 0.06f * height) * 0.35f;
    ShadowInstance s;
    s.centreYaw[0] = 0.5f * (lo.x + hi.x) + slide.x;
    // Lifted slightly off the floor so that the two surfaces do not fight over the same depth. The
    // polygon offset below helps in the same way.
    s.centreYaw[1] = settings_.shadowPlaneY + 0.01f;
    s.centreYaw[2] = 0.5f * (lo.z + hi.z) + slide.y;
    s.centreYaw[3] = yaw;
    s.extent[0] = half.x;
    s.extent[1] = half.y;
    s.extent[2] = std::clamp(settings_.shadowDarkness, 0.0f, 1.0f) * fade * fade / grow;
    s.extent[3] = settings_.shadowSoftness * 2.0f * std::min(half.x, half.y) + h * 0.3f;
    shadows.push_back(s);
  };
  for (const DrawItem& item : opaque_) add(item);
  for (const DrawItem& item : transparent_) {
    // Transparent items cast only when more than half opaque; a ghostly or additive one would look
    // wrong with a solid blob.
    if (item.material->colour.a > 0.5f && item.material->blend != BlendMode::Additive) add(item);
  }
  if (shadows.empty()) return;
  glEnable(GL_BLEND);
  // Multiplies the picture by the shader's colour: white leaves the floor as it is, 0.7 keeps 70
  // percent, and overlapping shadows darken further.
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  shadowProgram_->Use();
  shadowProgram_->Set("uViewProj", viewProj_);
  glBindVertexArray(shadowVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(ShadowInstance)), shadows.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
  stats_.shadows += static_cast<int>(shadows.size());
}

void Renderer::DrawTexts() {
  if (texts_.empty()) return;
  std::stable_sort(texts_.begin(), texts_.end(), [](const TextItem& a, const TextItem& b) { return a.sortDepth > b.sortDepth; });
  glDisable(GL_CULL_FACE);
  const float base = static_cast<float>(GlyphAtlas::kBaseSize);
  for (const TextItem& t : texts_) {
    const TextLayout layout = atlas_->Layout(t.text, base, t.align, t.lineSpacing);
    // The first baseline is at y = 0 and y points up, so the block's lower edge is its ascent
    // minus its height. With ascent 50 and height 60 that is -10, and a pivot of 0.5 shifts the
    // text by -20, so it spans -30 to 30.
    const float bottom = layout.ascent - layout.size.y;
    const glm::vec2 offset(-t.pivot.x * layout.size.x, -(bottom + t.pivot.y * layout.size.y));
    // Text is laid out at the atlas's base size and then scaled to world units, so one atlas
    // serves every character size.
    const float s = t.size / base;
    const glm::mat4 m = viewProj_ * t.model * glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
    batch_->Begin(m, false);
    if (t.outline.a > 0.0f) {
      // The width is a fraction of the character size: 0.1 on text of size 2 ends up as 0.2 world
      // units once scaled.
      const float w = t.outlineWidth * base;
      // The outline is eight copies of the text, shifted in steps of 45 degrees. They must come
      // before the fill, which then covers their middle.
      for (int k = 0; k < 8; ++k) {
        const float a = 0.785398f * static_cast<float>(k);
        batch_->DrawLayout(*atlas_, layout, offset + glm::vec2(std::cos(a), std::sin(a)) * w, t.outline);
      }
    }
    batch_->DrawLayout(*atlas_, layout, offset, t.colour);
    batch_->End();
    stats_.drawCalls += batch_->DrawCalls();
  }
}

void Renderer::DrawParticles() {
  std::vector<ParticleInstance>& instances = particles_;
  instances.clear();
  for (const ParticleSystem* system : particleSystems_) {
    // All systems go into one instanced call, in list order without depth sorting. Additive and
    // covering particles can mix because the flag travels with each particle and the blend
    // function is the same for both.
    for (const Particle& p : system->Particles()) {
      ParticleInstance inst;
      inst.positionSize[0] = p.position.x;
      inst.positionSize[1] = p.position.y;
      inst.positionSize[2] = p.position.z;
      inst.positionSize[3] = p.Size();
      inst.colour[0] = p.colour.r;
      inst.colour[1] = p.colour.g;
      inst.colour[2] = p.colour.b;
      // Alpha() already includes the colour's own alpha through startAlpha and endAlpha, so
      // p.colour.a must not be multiplied in again.
      inst.colour[3] = p.Alpha();
      inst.spinShape[0] = p.rotation;
      inst.spinShape[1] = static_cast<float>(p.shape);
      inst.spinShape[2] = p.additive ? 1.0f : 0.0f;
      inst.spinShape[3] = 0.0f;
      instances.push_back(inst);
    }
  }
  if (instances.empty()) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  particleProgram_->Use();
  particleProgram_->Set("uViewProj", viewProj_);
  // The camera's right and up axes let the shader turn each quad toward the viewer.
  particleProgram_->Set("uCameraRight", CameraMath::Right(view_.params));
  particleProgram_->Set("uCameraUp", CameraMath::Up(view_.params));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)), instances.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ++stats_.drawCalls;
  stats_.particles += static_cast<int>(instances.size());
}

void Renderer::DrawOverlays() {
  // Lets overlays be drawn without any camera before them.
  if (!inFrame_) BeginFrame();
  target_->BindForDrawing();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const glm::ivec2 screen = ScreenSizeFor(target_->Size());
  for (auto& [id, overlay] : overlays_) {
    batch_->Begin(screen);
    overlay(*batch_, screen);
    batch_->End();
    // The batch's count is read after End and before the next Begin, so each overlay is counted
    // separately.
    stats_.drawCalls += batch_->DrawCalls();
  }
}

void Renderer::EndFrame() {
  if (!inFrame_) return;
  if (inCamera_) EndCamera();
  glDisable(GL_BLEND);
  // The resolve comes before the copy to the window, so the window gets the finished picture.
  // Offscreen contexts have no window to copy to but still call Swap.
  target_->Resolve();
  if (!context_.Offscreen()) target_->BlitToWindow(context_.DrawableSize());
  context_.Swap();
  inFrame_ = false;
}

// ---------------------------------------------------------------------------------------------------------
// The scene

void Renderer::DrawWorld(World& world) {
  BeginFrame();
  std::vector<Camera*> cameras;
  // Collected once and used for all cameras, as plain pointers; the objects must stay in memory
  // until the loops below are done.
  std::vector<GameObject*> objects = world.AllObjects();
  for (GameObject* object : objects) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      auto* camera = dynamic_cast<Camera*>(component.get());
      if (camera != nullptr && camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
  }
  // Lower depth draws first, so higher cameras land on top. Cameras of equal depth keep the order
  // in which the world lists them.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : cameras) {
    CameraView view;
    view.params = camera->Params();
    view.clear = static_cast<int>(camera->clearFlags);
    view.background = glm::vec3(camera->backgroundColor);
    view.skyTop = camera->SkyTop();
    view.viewport = camera->rect;
    BeginCamera(view);
    for (GameObject* object : objects) {
      if (!object->activeInHierarchy() || object->destroyed()) continue;
      // Each layer is one bit of the mask: layer 5 is drawn when bit 5 is set. The & 31 keeps the
      // shift within 32 bits.
      if (((camera->cullingMask >> (object->layer() & 31)) & 1u) == 0) continue;
      for (const auto& component : object->components()) {
        if (!component->isActiveAndEnabled()) continue;
        Component* c = component.get();
        if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
          if (mr->visible && mr->mesh && mr->sharedMaterial) {
            // Uses sharedMaterial directly, since calling material() here would give each drawn
            // renderer its own copy.
            Submit(mr->mesh.get(), mr->sharedMaterial.get(), object->transform().localToWorldMatrix(), mr->castShadows);
          }
        } else if (auto* burst = dynamic_cast<ParticleBurst*>(c)) {
          SubmitParticles(burst->System());
        } else if (auto* text = dynamic_cast<TextMesh3D*>(c)) {
          SubmitText(text->text, object->transform().localToWorldMatrix(), text->characterSize, text->color,
                     text->alignment, text->pivot, text->outlineColor, text->outlineWidth, text->lineSpacing);
        }
      }
    }
    EndCamera();
  }
  DrawVignette();
  DrawOverlays();
  // With presentOnDraw off the frame stays open, so the caller can draw more before calling
  // EndFrame itself.
  if (presentOnDraw) EndFrame();
}

// ---------------------------------------------------------------------------------------------------------
// Screenshots

glm::ivec2 Renderer::PictureSize() const { return target_->Size(); }

Image Renderer::ReadPixels() { return target_->ReadPixels(); }

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  const Image image = ReadPixels();
  // An empty image is reported as an error before any file is written.
  if (image.Empty()) {
    *error = "no picture to save";
    return false;
  }
  // Four bytes per pixel with rows packed tightly, hence a stride of width * 4. stb returns 0 on
  // failure.
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    *error = "cannot write " + path;
    return false;
  }
  spdlog::info("render: screenshot {} ({}x{})", path, image.width, image.height);
  return true;
}

}  // namespace eng
