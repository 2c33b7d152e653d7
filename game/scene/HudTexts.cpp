/*
 * Creates a canvas with the score lines, the combo group, the floating-score parent and the audio
 * switches, and stores references to them in the game and audio managers. A drawn text is made in
 * three steps: an object is found or created, Place parents it and sets up its eng::Text, and Show
 * pairs that with a TextLabel and a TextLabelView. The references handed out are to the
 * TextLabels, and the view carries changes across in Update. Floating scores come from a
 * registered template whose maker runs the same steps for each copy.
 */
#include "game/scene/HudTexts.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/app/AudioManager.h"
#include "game/core/FloatValue.h"
#include "game/core/GameManager.h"
#include "game/core/TextLabel.h"

#include <glm/vec4.hpp>

#include <cmath>
#include <functional>
#include <vector>

namespace game {

namespace {

using eng::GameObject;
using eng::Transform;
using eng::World;

// Draws a TextLabel's text: copies it into the object's UI text whenever it changes.
class TextLabelView : public eng::Component {
 public:
  // Both ends are resolved again in every Update, so a frame in which either one is gone is simply
  // skipped.
  eng::Ref<TextLabel> label;
  eng::Ref<eng::Text> view;
  void Update() override {
    const TextLabel* l = label.Get();
    eng::Text* v = view.Get();
    // The label is the source: a text set directly on the view is overwritten at the next Update.
    // Comparing first keeps SetText to the frames where the strings differ.
    if (l && v && v->text != l->text) v->SetText(l->text);
  }
};

// Build fills this by position (font size, colour, size, outline), so reordering or inserting
// fields changes what those lists mean. Leaving off the last one, as the switch labels do, keeps
// the outline's alpha at 0.
struct Style {
  float fontSize = 48.0f;
  glm::vec4 color{1.0f};
  glm::vec2 size{800.0f, 100.0f};
  glm::vec4 outline{0.0f};  // alpha 0: none
};

// A dark rim of `width` canvas units around every glyph (copies in eight directions, drawn first), so
// white and gold numbers read over the bright lane and sky.
std::function<void(eng::RichTextLayout&)> Rim(glm::vec4 colour, float width) {
  // Captured by value, because the function is stored and runs after Rim's arguments are gone.
  return [colour, width](eng::RichTextLayout& layout) {
    std::vector<eng::PlacedGlyph> out;
    // Eight rim copies and the original: 5 glyphs become 45.
    out.reserve(layout.glyphs.size() * 9);
    for (int i = 0; i < 8; ++i) {
      // Steps of an eighth of a turn. With a width of 6.6, i = 1 shifts a copy by about (4.67,
      // 4.67) and i = 2 by (0, 6.6).
      const float a = 0.78539816f * static_cast<float>(i);
      const glm::vec2 d(std::cos(a) * width, std::sin(a) * width);
      for (const eng::PlacedGlyph& g : layout.glyphs) {
        eng::PlacedGlyph copy = g;
        copy.min += d;
        copy.max += d;
        // The rim follows the glyph's own opacity: a glyph at alpha 0.5 with a rim colour of alpha
        // 0.9 gets a rim at 0.45.
        copy.colour = {colour.r, colour.g, colour.b, colour.a * g.colour.a};
        out.push_back(copy);
      }
    }
    // The originals go last so that they cover the rim. The result replaces layout.glyphs only
    // here, since the loops above still read it.
    out.insert(out.end(), layout.glyphs.begin(), layout.glyphs.end());
    layout.glyphs = std::move(out);
  };
}

// Puts an object on the canvas at `anchor` (normalised, of the parent) + offset, with a drawn text.
eng::Text& Place(GameObject& o, Transform& parent, glm::vec2 anchor, glm::vec2 offset, const Style& st) {
  o.transform().SetParent(&parent, false);
  eng::RectTransform& r = eng::ui::EnsureRect(o);
  r.Anchor(anchor, {0.5f, 0.5f});
  r.sizeDelta = st.size;
  r.SetAnchoredPosition(offset);
  // A taken-over object may already carry a Text; it is restyled instead of getting a second one.
  eng::Text* text = o.GetComponent<eng::Text>();
  if (!text) text = &o.AddComponent<eng::Text>();
  text->fontSize = st.fontSize;
  text->color = st.color;
  text->alignment = eng::TextAnchor::MiddleCenter;
  text->wrap = false;
  text->raycastTarget = false;
  // The rim is 6% of the font size: 110 gives 6.6 units. Without an outline, a modifier already on
  // the text is left as it is.
  if (st.outline.a > 0.0f) text->meshModifier = Rim(st.outline, st.fontSize * 0.06f);
  return *text;
}

// Makes `o` draw its TextLabel (adding one if needed) and returns it.
eng::Ref<TextLabel> Show(GameObject& o, eng::Text& view) {
  // An existing label keeps its text and identity, so references held elsewhere stay good.
  TextLabel* label = o.GetComponent<TextLabel>();
  if (!label) label = &o.AddComponent<TextLabel>();
  // A view is added on every call, so call this once per object.
  auto& sync = o.AddComponent<TextLabelView>();
  sync.label = eng::Ref<TextLabel>(label);
  sync.view = eng::Ref<eng::Text>(&view);
  // Copied at once, so the text is right before the first Update.
  view.SetText(label->text);
  return eng::Ref<TextLabel>(label);
}

// The object behind a label reference, or a new one of that name.
GameObject& ObjectOf(World& w, const eng::Ref<TextLabel>& ref, const char* name) {
  // The name is used just for a new object; one that is taken over keeps its own.
  if (TextLabel* t = ref.Get()) return t->gameObject();
  return w.CreateObject(name);
}

// The same rule for fields that refer to a whole object and not to its label.
GameObject& ObjectOf(World& w, const eng::ObjectRef& ref, const char* name) {
  if (GameObject* o = ref.Get()) return *o;
  return w.CreateObject(name);
}

const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kGold{1.0f, 0.91f, 0.0f, 1.0f};
const glm::vec4 kCombo{1.0f, 0.55f, 0.12f, 1.0f};
const glm::vec4 kInk{0.24f, 0.16f, 0.50f, 0.9f};

void RegisterFloatValue(World& w) {
  // The first registration in a world stands, so Build can run again without registering the name
  // twice.
  if (w.HasTemplate(HudTexts::kFloatValue)) return;
  w.RegisterTemplate(HudTexts::kFloatValue, [](World& world, Transform* parent) -> GameObject& {
    GameObject& root = eng::ui::CreateElement(world, parent, HudTexts::kFloatValue, {500.0f, 120.0f});
    // The text, FloatValue and animator sit on this child. The rise therefore moves the child, and
    // the root stays where it was placed.
    GameObject& textObject = world.CreateObject("valueText", &root.transform());
    Style st;
    st.fontSize = 64.0f;
    st.color = kWhite;
    st.size = {500.0f, 120.0f};
    st.outline = kInk;
    eng::Text& view = Place(textObject, root.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, st);
    auto& fv = textObject.AddComponent<FloatValue>();
    fv.valueText = Show(textObject, view);
    fv.lifeTime = 1.0f;
    fv.colors = {kWhite, kGold};
    auto& anim = textObject.AddComponent<eng::UiAnimator>();
    anim.useRealTime = false;
    // Rises while it grows; DesSelf removes it when its life is over.
    anim.AddTrigger("show", [](GameObject& o) {
      // Read when the trigger fires, so the rise is relative: a text at y = 0 ends at 110.
      const float y = o.transform().localPosition().y;
      return eng::tween::LocalMoveY(o.transform(), y + 110.0f, 0.9f);
    });
    fv.anim = eng::Ref<eng::UiAnimator>(&anim);
    return root;
  });
}

}  // namespace

// The references in gm are read before they are overwritten, which is how objects the scene wired
// get reused. With a null audio the timer bar is still made but wired to nothing, and the switches
// are left out.
void HudTexts::Build(World& w, GameManager& gm, AudioManager* audio) {
  GameObject& canvas = eng::ui::CreateCanvas(w, "HudCanvas", 10);
  Transform& c = canvas.transform();

  // Score and best score, top centre.
  {
    GameObject& o = ObjectOf(w, gm.currentSourceText, "currentSourceText");
    eng::Text& v = Place(o, c, {0.5f, 1.0f}, {0.0f, -130.0f}, {110.0f, kWhite, {900.0f, 130.0f}, kInk});
    gm.currentSourceText = Show(o, v);
  }
  {
    GameObject& o = ObjectOf(w, gm.bestSourceText, "bestSourceText");
    eng::Text& v = Place(o, c, {0.5f, 1.0f}, {0.0f, -222.0f}, {50.0f, kWhite, {900.0f, 60.0f}, kInk});
    gm.bestSourceText = Show(o, v);
  }

  // The combo group, right of the score: count, the pulsing multiplier line, the timer bar.
  {
    GameObject& group = ObjectOf(w, gm.lianxuObj, "lianxuObj");
    group.transform().SetParent(&c, false);
    eng::RectTransform& r = eng::ui::EnsureRect(group);
    r.Anchor({1.0f, 1.0f}, {1.0f, 1.0f});
    r.sizeDelta = {360.0f, 260.0f};
    r.SetAnchoredPosition({-30.0f, -40.0f});
    // Hidden from the start; the children added below stay out of sight until the group is
    // activated.
    group.SetActive(false);
    gm.lianxuObj = group.ref();

    // This line and the multiplier are created new, not taken over, so earlier references in gm
    // are replaced.
    GameObject& count = w.CreateObject("lianxuText");
    eng::Text& cv = Place(count, group.transform(), {0.5f, 1.0f}, {0.0f, -55.0f}, {96.0f, kCombo, {360.0f, 110.0f}, kInk});
    gm.lianxuText = Show(count, cv);

    GameObject& multiplier = w.CreateObject("jumpTextObj");
    eng::Text& mv =
        Place(multiplier, group.transform(), {0.5f, 1.0f}, {0.0f, -150.0f}, {46.0f, kGold, {360.0f, 70.0f}, kInk});
    // One object, two references: the label for writing its text, the object for handling it as a
    // whole.
    gm.addBeiSourceText = Show(multiplier, mv);
    gm.jumpTextObj = multiplier.ref();

    GameObject& bar = eng::ui::CreateImage(w, &group.transform(), "fillimg", {300.0f, 22.0f});
    eng::RectTransform& br = eng::ui::EnsureRect(bar);
    br.Anchor({0.5f, 1.0f}, {0.5f, 0.5f});
    br.SetAnchoredPosition({0.0f, -215.0f});
    auto* image = bar.GetComponent<eng::UiImage>();
    image->color = kCombo;
    image->type = eng::UiImage::Type::Filled;
    image->fillMethod = eng::FillMethod::Horizontal;
    image->SetFillAmount(0.0f);
    if (audio) audio->fillimg = eng::Ref<eng::UiImage>(image);
  }

  // Floating score texts: their parent covers the screen, so a copy placed at a screen point shows there.
  {
    GameObject& parent = ObjectOf(w, gm.floatValueTransform, "floatValueTransform");
    parent.transform().SetParent(&c, false);
    eng::ui::EnsureRect(parent).Stretch();
    gm.floatValueTransform = parent.ref();
    RegisterFloatValue(w);
    // The field holds the template's name, not an object, so the registration above has to use the
    // same name.
    gm.floatValuePrefab = kFloatValue;
  }

  // Sound and vibration switches, top left.
  if (audio) {
    auto makeSwitch = [&](const char* name, const char* labelName, float y,
                          void (AudioManager::*press)()) -> eng::Ref<TextLabel> {
      GameObject& button = eng::ui::CreateButton(w, &c, name, " ", {260.0f, 96.0f});
      eng::RectTransform& r = eng::ui::EnsureRect(button);
      r.Anchor({0.0f, 1.0f}, {0.0f, 1.0f});
      r.SetAnchoredPosition({30.0f, y});
      if (auto* img = button.GetComponent<eng::UiImage>()) img->color = {0.16f, 0.20f, 0.33f, 0.85f};
      eng::Ref<AudioManager> target(audio);
      // The manager is looked up at the moment of the press, so a press after it is gone does
      // nothing.
      button.GetComponent<eng::Button>()->AddListener([target, press] {
        if (AudioManager* a = target.Get()) (a->*press)();
      });
      GameObject* label = nullptr;
      // Looks for the button's own label child, to restyle it instead of laying a second text over
      // it. It has to run before the rename below, which changes the name it searches for.
      for (Transform* child : button.transform().children()) {
        if (child->gameObject().name() == "Text") label = &child->gameObject();
      }
      if (!label) label = &w.CreateObject(labelName, &button.transform());
      label->SetName(labelName);  // reports list texts by object name
      eng::Text& v = Place(*label, button.transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, kWhite, {260.0f, 96.0f}});
      return Show(*label, v);
    };
    // The offsets are 110 apart and the buttons 96 high, which leaves a gap of 14 units.
    audio->audioText = makeSwitch("audioBtn", "audioText", -40.0f, &AudioManager::SetMusic);
    audio->hapticText = makeSwitch("hapticBtn", "hapticText", -150.0f, &AudioManager::SetHaptic);
  }
}

}  // namespace game
