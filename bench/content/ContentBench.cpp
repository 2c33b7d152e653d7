// Cost of generated content and of the audio mix: what the first frame waits for and what the audio
// thread spends per buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "game/content/ContentLibrary.h"
#include "game/content/CubeFaces.h"
#include "game/content/Icons.h"
#include "game/content/SoundSynth.h"

namespace {

const game::TextRenderer& Font() {
  static const game::TextRenderer text("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  return text;
}

// One 256 x 256 face (arg: skin index).
void BM_OneFace(benchmark::State& state) {
  const game::CubeFaces faces(Font(), 256);
  const int skin = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(faces.Face(skin, 2048));
  state.SetLabel(game::CubeFaces::Skins()[static_cast<std::size_t>(skin)].prefix);
}
BENCHMARK(BM_OneFace)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// All sixteen faces of one skin.
void BM_AllFacesOfOneSkin(benchmark::State& state) {
  const game::CubeFaces faces(Font(), 256);
  const int skin = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (int v = 2; v <= 65536; v *= 2) benchmark::DoNotOptimize(faces.Face(skin, v));
  state.SetLabel(game::CubeFaces::Skins()[static_cast<std::size_t>(skin)].prefix);
}
BENCHMARK(BM_AllFacesOfOneSkin)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Every icon and target picture.
void BM_AllIcons(benchmark::State& state) {
  const game::CubeFaces faces(Font(), 256);
  const game::Icons icons(faces);
  for (auto _ : state)
    for (const std::string& p : game::Icons::Paths()) benchmark::DoNotOptimize(icons.Paint(p));
}
BENCHMARK(BM_AllIcons)->Unit(benchmark::kMillisecond);

// Every clip, music included.
void BM_AllClips(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& n : game::SoundSynth::Names()) benchmark::DoNotOptimize(game::SoundSynth::Make(n));
}
BENCHMARK(BM_AllClips)->Unit(benchmark::kMillisecond);

void BM_OneClip(benchmark::State& state, const char* name) {
  for (auto _ : state) benchmark::DoNotOptimize(game::SoundSynth::Make(name));
}
BENCHMARK_CAPTURE(BM_OneClip, music, "music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneClip, mix0, "mix0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneClip, bombexplo, "bombexplo")->Unit(benchmark::kMillisecond);

// What a start-up needs before its first frame: the library, the music, the launcher sounds and the
// faces of the low values of the skin in use plus its shop preview.
void BM_FirstFrameContent(benchmark::State& state) {
  for (auto _ : state) {
    game::ContentLibrary lib;
    for (const char* clip : {"music", "click", "createbox"}) benchmark::DoNotOptimize(lib.Clip(clip));
    for (int v = 2; v <= 64; v *= 2) benchmark::DoNotOptimize(lib.Texture("Skin/Classic/" + std::to_string(v)));
  }
}
BENCHMARK(BM_FirstFrameContent)->Unit(benchmark::kMillisecond);

// One 512-frame audio buffer with the music looping and N one-shots (arg) sounding.
void BM_MixBuffer(benchmark::State& state) {
  auto device = eng::AudioDevice::Open({.silent = true});
  const eng::AudioClip music = game::SoundSynth::Make("music");
  const eng::AudioClip mix = game::SoundSynth::Make("mix3");
  eng::AudioSource background, others;
  device->Attach(&background);
  device->Attach(&others);
  background.SetClip(&music);
  background.SetLoop(true);
  background.Play();
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    state.PauseTiming();
    others.Stop();
    device->Render(out.data(), 512);
    for (int i = 0; i < state.range(0); ++i) others.PlayOneShot(&mix);
    state.ResumeTiming();
    device->Render(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
