// The box seen in 3D: the faces it draws for a turn, where they lie, which way their pictures read, how the
// light shades them, and that it draws in the UI's order and fades with its group.
#include "UiFixture.h"

#include "engine/ui/UiBox.h"
#include "engine/ui/UiDrawList.h"

#include <glm/gtc/quaternion.hpp>

namespace eng::test {
namespace {

class UiBoxTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui->Textures().Put("Test/face", Image(16, 16));
    holder = &ui::CreateElement(*world, Root(), "preview");
    Rect(*holder).sizeDelta = {400.0f, 400.0f};
    box = &holder->AddComponent<UiBox>();
    box->SetSprite("Test/face");
    pose = &world->CreateObject("pose", &holder->transform());
    box->pose = pose->ref();
  }
  // The box's items and, per item, the corners of its unit square on the screen.
  struct Face {
    UiDrawItem item;
    glm::vec2 origin, right, up;  // screen pixels: the picture's bottom-left, and its two edges
  };
  std::vector<Face> Faces() {
    list = UiDrawList();
    ui->BuildDrawList(list);
    std::vector<Face> out;
    for (const UiDrawItem& i : list.items()) {
      if (i.source != holder->id()) continue;
      glm::mat4 m(1.0f);
      if (i.space >= 0) m = list.spaces()[static_cast<std::size_t>(i.space)];
      auto at = [&](glm::vec2 p) { return glm::vec2(m * glm::vec4(p, 0.0f, 1.0f)); };
      const glm::vec2 o = at(i.min);
      out.push_back({i, o, at({i.max.x, i.min.y}) - o, at({i.min.x, i.max.y}) - o});
    }
    return out;
  }
  GameObject* holder = nullptr;
  GameObject* pose = nullptr;
  UiBox* box = nullptr;
  UiDrawList list;
};

TEST_F(UiBoxTest, SeenStraightOnItIsOneSquareFace) {
  const auto faces = Faces();
  ASSERT_EQ(faces.size(), 1u);
  const float edge = box->edge * 400.0f;
  EXPECT_NEAR(faces[0].right.x, edge, 1e-3f);
  EXPECT_NEAR(faces[0].up.y, edge, 1e-3f);
  // Centred where the element is: the middle of the 1080 × 2340 screen.
  EXPECT_NEAR(faces[0].origin.x + edge * 0.5f, 540.0f, 1e-3f);
  EXPECT_NEAR(faces[0].origin.y + edge * 0.5f, 1170.0f, 1e-3f);
  EXPECT_NE(faces[0].item.texture, nullptr);
  EXPECT_EQ(UiBox::FacesInView(glm::quat(1, 0, 0, 0)), 1);
}

// Turned (tipped towards the viewer and about its up axis), three faces show, none mirrored, each inside
// the element's square, the top one lit most.
TEST_F(UiBoxTest, TurnedItShowsThreeFacesReadingTheRightWay) {
  const std::pair<glm::vec3, int> turns[] = {{{24.0f, 36.0f, 0.0f}, 3}, {{0.0f, 30.0f, 0.0f}, 2}, {{0.0f, 90.0f, 0.0f}, 1},
                                             {{-40.0f, 200.0f, 0.0f}, 3}};
  for (const auto& [euler, count] : turns) {
    SCOPED_TRACE(euler.y);
    pose->transform().SetLocalEulerAngles(euler);
    const auto faces = Faces();
    ASSERT_EQ(static_cast<int>(faces.size()), count);
    for (const Face& f : faces) {
      const float det = f.right.x * f.up.y - f.right.y * f.up.x;
      EXPECT_GT(det, 0.0f) << "a picture seen from behind";
      for (glm::vec2 corner : {f.origin, f.origin + f.right, f.origin + f.up, f.origin + f.right + f.up}) {
        EXPECT_GE(corner.x, 340.0f - 0.01f);
        EXPECT_LE(corner.x, 740.0f + 0.01f);
        EXPECT_GE(corner.y, 970.0f - 0.01f);
        EXPECT_LE(corner.y, 1370.0f + 0.01f);
      }
    }
  }
  // Tipped forwards, its top shows above the middle, and the faces are shaded apart by the light.
  pose->transform().SetLocalEulerAngles({24.0f, 36.0f, 0.0f});
  const auto faces = Faces();
  bool topShows = false;
  float lightest = 0.0f, darkest = 1.0f;
  for (const Face& f : faces) {
    topShows = topShows || (f.origin + 0.5f * (f.right + f.up)).y > 1170.0f + 40.0f;
    lightest = std::max(lightest, f.item.colour.r);
    darkest = std::min(darkest, f.item.colour.r);
  }
  EXPECT_TRUE(topShows);
  EXPECT_GT(lightest - darkest, 0.05f);
}

TEST_F(UiBoxTest, FadesWithItsGroupAndDrawsInTheUiOrder) {
  GameObject& over = ui::CreateImage(*world, Root(), "over", {100.0f, 100.0f});
  auto& group = holder->AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  const auto faces = Faces();
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_FLOAT_EQ(faces[0].item.colour.a, 0.5f);
  std::size_t boxAt = 0, overAt = 0;
  for (std::size_t i = 0; i < list.items().size(); ++i) {
    if (list.items()[i].source == holder->id()) boxAt = i;
    if (list.items()[i].source == over.id()) overAt = i;
  }
  EXPECT_LT(boxAt, overAt) << "a later sibling draws over the box";
  group.alpha = 0.0f;
  EXPECT_TRUE(Faces().empty());
}

}  // namespace
}  // namespace eng::test
