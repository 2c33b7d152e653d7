#include "game/content/island/IslandPalette.h"

#include <cstdint>

namespace game {

namespace {

using namespace paint;

// Per theme, the colour of every paint, in the order of the Paint roles.
constexpr std::uint32_t kThemes[7][Count] = {
    // 1 meadow village: fresh grass, cream cottages with red and orange roofs, a blue pond.
    {0x7CC653, 0x5DA83E, 0xF2DFA0, 0xEAF6FF, 0xA8A29A, 0x7F7A74, 0x4FB6E8, 0x2F8FCF, 0xEBD7A6, 0x5E9E40,
     0x8B5A3C, 0x4DB04A, 0x8FD65A, 0x2F8A3E, 0xFFF4E0, 0xF6D7A7, 0xE4574C, 0xF08A3C, 0x8B5A3C, 0x7FD0F0,
     0xA0603A, 0xFFFFFF, 0x9AA4B0, 0xFFFFFF, 0xFF6F91, 0xFFD23F, 0xB28DFF, 0xF5F0E6, 0xFFFFFF, 0x3A3A3A,
     0xFFB3C7, 0x5BC0EB},
    // 2 harbour: sandstone quays, white and blue houses, a red and white lighthouse.
    {0xE6D5B0, 0xD0BC8F, 0xF7E7BE, 0xF0FAFF, 0xB7B1A8, 0x8A857E, 0x3FA7E0, 0x2479B8, 0xF3E9D2, 0xBFA87E,
     0x8B5A3C, 0x4FB35A, 0x93D96B, 0x2E8B57, 0xFFFFFF, 0x7EC8E3, 0x2F6FB5, 0xE85D4A, 0xFFFFFF, 0x2A4D6E,
     0x2F6FB5, 0x6B4A2E, 0x5A6470, 0xFFFFFF, 0xFF7A59, 0xFFE066, 0xFFFFFF, 0xE8453C, 0xFFFFFF, 0xC58B52,
     0xF7B733, 0x3B3B4F},
    // 3 snow village: deep snow, log cabins under white roofs, dark pines, warm windows.
    {0xF4F8FF, 0xDCE7F5, 0xCFE0F2, 0xFFFFFF, 0x9AA7B8, 0x6E7B8C, 0x7CC4F0, 0x4A9AD8, 0xD6E0EC, 0xCAD7E8,
     0x7A5036, 0x2E7D5B, 0x4E9F74, 0x1F5E45, 0xB5653B, 0xE9D2B0, 0xFAFCFF, 0xC0392B, 0x5C3A24, 0xFFD36B,
     0x8E3B2A, 0x8B5A3C, 0x7F8C9A, 0xFFFFFF, 0xE74C3C, 0xF39C12, 0x5DADE2, 0x2C3E50, 0xFFFFFF, 0xA9D6F5,
     0xC0392B, 0xF1C40F},
    // 4 desert oasis: golden sand, adobe houses with white and blue domes, palms round a turquoise pool.
    {0xF2C879, 0xE3AE5C, 0xF7DDA0, 0xFFF3D6, 0xD08B4E, 0xA8653A, 0x39C3D8, 0x1E9AB8, 0xEAD2A0, 0xDDA95E,
     0x9C6B3F, 0x4CAF50, 0x8BC34A, 0x2E7D32, 0xF3D9B1, 0xE8B888, 0xF8F4EC, 0x3D9BE0, 0xC98A4B, 0x5D3A1A,
     0x8B4A22, 0xD9A86C, 0xB0A090, 0xFFFFFF, 0xFF6F61, 0xFFD54F, 0xE91E63, 0x6AA84F, 0xE67E22, 0x8E44AD,
     0xF1C40F, 0xC0392B},
    // 5 lantern town: stone paving, red pillars under dark tiled roofs, red and gold lanterns, blossom.
    {0x5DAE62, 0x448F4C, 0xE7D9B8, 0xF0F7FF, 0x9B9186, 0x6F665D, 0x4AA8D8, 0x2C7FB3, 0xD9B78F, 0x8A6E58,
     0x5E3B2A, 0x3F9E5A, 0x7BC47F, 0x2B6E41, 0xF2E6D0, 0xC0392B, 0x3A4A5C, 0x2E6B5E, 0xB03A2E, 0xF7D774,
     0x8E2A1F, 0xB03A2E, 0xD4A937, 0xFFFFFF, 0xFF9EC4, 0xFFC0D9, 0xFFE066, 0xE74C3C, 0xF4D03F, 0xFF6F61,
     0x1F2D3A, 0xC2185B},
    // 6 candy land: pink frosting, cream and biscuit houses, strawberry roofs, candy canes and lollipops.
    {0xFFB6D5, 0xF48FB8, 0xFFF0D8, 0xFFFFFF, 0xC9A0DC, 0xA77BC4, 0x9BE7FF, 0x6FD0F0, 0xFFE8A3, 0xEE9CC0,
     0x8D5B3E, 0x7EE0B4, 0xB2F5D3, 0x4FC79A, 0xFFF3E0, 0xFFD1A3, 0xFF6F9E, 0x8D5B3E, 0xFFFFFF, 0x7FD3FF,
     0xC2185B, 0xFFFFFF, 0xF5F5F5, 0xFFFFFF, 0xFF4F7B, 0xFFE14D, 0x7C6CFF, 0xFF3355, 0x6EC6FF, 0xFFD54F,
     0xA66BFF, 0x5BE39B},
    // 7 sky garden: lawns and hedges on a cloud bank, white marble with lavender and gold domes.
    {0xB3EC9A, 0x8FD67A, 0xF5F0FF, 0xFFFFFF, 0xE8E4F2, 0xC5BFD8, 0x7FD8FF, 0x4CB8F0, 0xF7F3FF, 0x94CF7C,
     0x9B7A5A, 0x5CC46B, 0xA6E87E, 0x3A9A55, 0xFFFFFF, 0xF2ECFF, 0x8C7BFF, 0xFFC94D, 0xD8CFF5, 0x8ED8FF,
     0x9C88FF, 0xFFFFFF, 0xFFD36B, 0xFFFFFF, 0xFF8FB1, 0xFFE27A, 0xB89CFF, 0xFF7E67, 0x67C6FF, 0xFFE066,
     0xFFFFFF, 0xA0E7E5},
};

}  // namespace

IslandPalette IslandPalette::Of(int scene) {
  const int theme = scene >= 1 && scene <= 7 ? scene - 1 : 0;
  IslandPalette p;
  for (int i = 0; i < Count; ++i) p.colours_[i] = Rgba::Hex(kThemes[theme][i]);
  return p;
}

Rgba IslandPalette::Grey(int slot) const {
  // The unbuilt look: a pale, slightly cool clay that keeps a little of the light and dark of the colour,
  // so a grey house still reads as walls, roof and windows.
  const float l = 0.64f + 0.30f * colours_[slot].Luma();
  return {l * 0.94f, l * 0.96f, l, 1.0f};
}

glm::vec2 IslandPalette::Uv(int slot) {
  const float w = static_cast<float>(kColumns), h = static_cast<float>(kRows);
  return {(static_cast<float>(slot % kColumns) + 0.5f) / w, (static_cast<float>(slot / kColumns) + 0.5f) / h};
}

eng::Image IslandPalette::Picture(bool grey) const {
  eng::Image img(kColumns * kSlot, kRows * kSlot);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const int slot = (y / kSlot) * kColumns + x / kSlot;
      const Rgba c = slot < Count ? (grey ? Grey(slot) : colours_[slot]) : Rgba{1, 1, 1, 1};
      std::uint8_t* p = img.At(x, y);
      p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
      p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
      p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
      p[3] = 255;
    }
  }
  return img;
}

std::string IslandPalette::TexturePath(int scene, bool grey) {
  return "Island/" + std::to_string(scene) + (grey ? "/Grey" : "");
}

}  // namespace game
