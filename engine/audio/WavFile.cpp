/*
 * Builds the complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * to disk in one call.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace eng {
namespace {

// Shifting out the low byte first gives the little-endian order WAV needs on any host: 0x1234
// becomes 34 12.
void Put16(std::vector<char>& b, std::uint16_t v) {
  b.push_back(static_cast<char>(v & 0xff));
  b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

std::string WavFile::Save(const AudioClip& clip, const std::filesystem::path& path) {
  if (clip.Empty()) return "clip '" + clip.name + "' is empty";
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::vector<char> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // RIFF counts the bytes after this field, which is the 44-byte header less its first 8, plus the
  // data.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<std::uint16_t>(clip.channels));
  Put32(b, static_cast<std::uint32_t>(clip.sampleRate));
  Put32(b, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
  Put16(b, static_cast<std::uint16_t>(clip.channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float s : clip.samples) {
    const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps +1 within range, and -1 becomes -32767. The step through int16 keeps
    // the sign bits for Put16.
    Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot open " + path.string() + " for writing";
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
  if (!out) return "cannot write " + path.string();
  return {};
}

}  // namespace eng
