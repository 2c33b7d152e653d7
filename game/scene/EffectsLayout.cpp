/*
 * Sets up what the effect manager works with: it copies the colour themes and the play camera
 * over, adds the score's glow disc and the confetti object, and registers one template per fly
 * icon. The disc starts fully transparent and the confetti inactive, so nothing of this shows
 * until something colours or activates it.
 */
#include "game/scene/EffectsLayout.h"

#include "engine/render/Look.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/ui/PanelBuilder.h"
#include "engine/ui/UiAnimations.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiFactory.h"
#include "game/app/EffectManager.h"
#include "game/content/Icons.h"
#include "game/core/GameManager.h"
#include "game/scene/SceneSettings.h"

#include <string>

namespace game {

namespace {

// The themes of the scene data, by their names on the manager.
void SetThemes(EffectManager& e, const MetaSettings::Effects& data) {
  e.randomColorList = data.randomColorList;
  // Ties list positions to the numbered fields: entry 0 fills Map1, entry 2 fills Map3. The table
  // has eight places, so the data may hold eight themes at most.
  EffectManager::Colours* maps[] = {&e.Map1, &e.Map2, &e.Map3, &e.Map4, &e.Map5, &e.Map6, &e.Map7, &e.Map8};
  for (std::size_t k = 0; k < data.Map.size(); ++k) *maps[k] = data.Map[k];
}

bool IsFlyIcon(const std::string& path) {
  return path.starts_with("SkillPrefab/") || path.starts_with("Fly/") || path.starts_with("LevelFly/");
}

}  // namespace

void EffectsLayout::RegisterFlyTemplates(eng::World& w) {
  for (const std::string& path : Icons::Paths()) {
    // The icon's path doubles as the template's name. Names already registered are skipped, so a
    // repeated call adds nothing.
    if (!IsFlyIcon(path) || w.HasTemplate(path)) continue;
    const float size = path == "Fly/flygold" ? 96.0f : 132.0f;
    // Path and size are captured by value because the factory runs after this loop has ended.
    w.RegisterTemplate(path, [path, size](eng::World& world, eng::Transform* parent) -> eng::GameObject& {
      eng::GameObject& root = eng::ui::CreateElement(world, parent, "FlyItem", {size, size});
      eng::ui::PanelBuilder b(world, root);
      eng::Ref<eng::UiImage> icon = b.AddImage("icon", eng::ui::Place::Fill(), {.sprite = path});
      auto& anim = icon.Get()->gameObject().AddComponent<eng::UiAnimator>();
      anim.useRealTime = false;
      anim.AddTrigger("jump", eng::ui::anim::PopIn(0.35f, 0.2f));
      return root;
    });
  }
}

void EffectsLayout::Build(eng::World& w, eng::GameObject& canvas, GameManager& gm, EffectManager& effects,
                          const SceneSettings& s) {
  SetThemes(effects, s.meta.effects);
  // The controller's camera must be wired before Build, as it is copied here once.
  effects.cam = gm.cam;

  // A soft disc of the theme's colour behind the score, under every other piece of the screen.
  eng::ui::PanelBuilder root(w, canvas);
  effects.crricle = root.AddImage("crricle", {{0.5f, 1.0f}, {0.0f, 120.0f}, {760.0f, 560.0f}},
                                  {.colour = {1.0f, 1.0f, 1.0f, 0.0f}, .sprite = "Fx/Glow"});
  // The canvas may already hold the HUD and panels; as first sibling the disc is drawn beneath
  // them.
  effects.crricle.Get()->gameObject().transform().SetAsFirstSibling();

  // Confetti from the middle of the lane; it plays each time it is shown.
  eng::GameObject& partc = w.CreateObject("partc");
  // Halfway between the red line and the far end: z of -2 and -18 would give -10.
  partc.transform().SetPosition({0.0f, 1.0f, (s.lane.redLineZ + s.lane.farZ) * 0.5f});
  partc.AddComponent<eng::Look>().material = kCelebration;
  partc.SetActive(false);
  effects.partc = partc.ref();

  RegisterFlyTemplates(w);
}

}  // namespace game
