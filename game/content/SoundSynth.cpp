// Sound synthesis for the game's clips (see SoundSynth.h). Voices write into a stereo Track at absolute
// times; effects (echo, reverb) run over a whole track; Finish turns a track into a clip. Oscillators use
// a sine table and envelopes use multiplicative recurrences, so the whole set renders in a few tens of
// milliseconds.
#include "game/content/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game {
namespace {

constexpr double kPi = 3.14159265358979323846;

// --- oscillator and noise -------------------------------------------------------------------------

class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
  }
  // Sine of a phase given in cycles (any real value).
  float operator()(double cycles) const {
    // Truncation instead of std::floor: without SSE4.1 floor is a library call, and this runs several
    // times per sample per voice. Phases stay far inside the range of a 64-bit integer.
    double p = cycles - static_cast<double>(static_cast<long long>(cycles));
    if (p < 0.0) p += 1.0;
    if (p >= 1.0) p = 0.0;  // -1e-17 + 1 rounds to 1
    const double x = p * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  std::array<float, kSize + 1> table_{};
};

const SineTable& Sin() {
  static const SineTable table;
  return table;
}

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
  float Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Per-sample factor of an exponential decay with time constant tau seconds.
double DecayFactor(double tau, int rate) { return std::exp(-1.0 / (tau * rate)); }

// One step of an exponential decay that snaps to zero once it is 120 dB down: far below anything a
// 16-bit output can carry, it lets voices skip partials that have died away, and it never reaches
// the denormal range, where arithmetic is a hundred times slower.
inline void Decay(double& x, double k) {
  x *= k;
  if (std::fabs(x) < 1e-6) x = 0.0;
}

// --- the stereo work buffer -----------------------------------------------------------------------

struct Track {
  int rate;
  std::vector<float> l, r;
  Track(int sampleRate, double seconds)
      : rate(sampleRate),
        l(static_cast<std::size_t>(seconds * sampleRate) + 1, 0.0f),
        r(static_cast<std::size_t>(seconds * sampleRate) + 1, 0.0f) {}
  std::size_t size() const { return l.size(); }
  std::size_t Index(double t) const { return static_cast<std::size_t>(std::max(0.0, t) * rate); }
};

// Equal-power pan: -1 left, 0 centre, 1 right.
struct Pan {
  float l, r;
  explicit Pan(float pan) {
    const double a = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    l = static_cast<float>(std::cos(a) * std::sqrt(2.0));
    r = static_cast<float>(std::sin(a) * std::sqrt(2.0));
  }
};

// Runs `voice(t)` (t = seconds since the note began, returns a mono sample) from `start` for `seconds`,
// adding the result panned into the track.
template <typename Voice>
void Render(Track& track, double start, double seconds, float pan, Voice&& voice) {
  const Pan p(pan);
  const std::size_t first = track.Index(start);
  const std::size_t count = static_cast<std::size_t>(seconds * track.rate);
  const std::size_t last = std::min(track.size(), first + count);
  for (std::size_t i = first; i < last; ++i) {
    const float v = voice();
    track.l[i] += v * p.l;
    track.r[i] += v * p.r;
  }
}

// --- voices -----------------------------------------------------------------------------------------

// A mallet bell: an FM partial pair whose brightness falls fast after the strike (marimba/celesta
// family), with a short pitch "bloop" at the onset that makes it read as a bubbly pop.
struct BellParams {
  double decay = 0.35;       // seconds
  double brightness = 2.2;   // FM index at the strike
  double ratio = 1.0;        // modulator : carrier
  double partial4 = 0.22;    // level of the 4th-harmonic mallet partial
  double bloop = 0.0;        // onset pitch glide, in octaves from above
  double attack = 0.0015;
};

void Bell(Track& track, double start, double hz, float amp, float pan, const BellParams& bp) {
  const int rate = track.rate;
  const double seconds = bp.decay * 7.0;
  const double dt = 1.0 / rate;
  double carrier = 0.0, modulator = 0.0, upper = 0.0;
  double env = 1.0, att = 1.0, index = bp.brightness, up = bp.partial4, glide = bp.bloop;
  const double kEnv = DecayFactor(bp.decay, rate);
  const double kAtt = DecayFactor(bp.attack, rate);
  const double kIndex = DecayFactor(0.045, rate);
  const double kUp = DecayFactor(0.05, rate);
  const double kGlide = DecayFactor(0.018, rate);
  const SineTable& sin = Sin();
  Render(track, start, seconds, pan, [&] {
    // The glide dies away within ~0.2 s; after that the pitch is plain hz and exp2 is skipped.
    const double f = glide != 0.0 ? hz * std::exp2(glide) : hz;
    carrier += f * dt;
    modulator += f * bp.ratio * dt;
    upper += f * 4.0 * dt;
    const double m = sin(modulator) * (index + 0.25) / (2.0 * kPi);
    const double v = sin(carrier + m) + (up != 0.0 ? up * sin(upper) : 0.0);
    const double a = 1.0 - att;
    Decay(env, kEnv);
    Decay(att, kAtt);
    Decay(index, kIndex);
    Decay(up, kUp);
    Decay(glide, kGlide);
    if (std::fabs(glide) < 1e-5) glide = 0.0;  // a hundredth of a cent: done gliding
    return static_cast<float>(v * env * a * amp);
  });
}

// An FM electric piano note held for `hold` seconds, then released over 0.12 s.
void EPiano(Track& track, double start, double hz, double hold, float amp, float pan) {
  const int rate = track.rate;
  const double dt = 1.0 / rate;
  double carrier = 0.0, modulator = 0.0, tine = 0.0;
  double body = 1.0, att = 1.0, index = 1.0, tineEnv = 0.35;
  const double kBody = DecayFactor(1.1, rate);
  const double kAtt = DecayFactor(0.006, rate);
  const double kIndex = DecayFactor(0.35, rate);
  const double kTine = DecayFactor(0.012, rate);
  const double release = 0.12;
  const double kRelease = DecayFactor(release / 5.0, rate);
  const std::size_t holdSamples = static_cast<std::size_t>(hold * rate);
  std::size_t n = 0;
  double rel = 1.0;
  const SineTable& sin = Sin();
  Render(track, start, hold + release * 1.2, pan, [&] {
    carrier += hz * dt;
    modulator += hz * dt;
    tine += hz * 14.0 * dt;
    const double m = sin(modulator) * (0.35 + index) / (2.0 * kPi);
    const double v = sin(carrier + m) + (tineEnv != 0.0 ? tineEnv * sin(tine) : 0.0);
    const double level = (0.3 + 0.7 * body) * (1.0 - att) * rel;
    Decay(body, kBody);
    Decay(att, kAtt);
    Decay(index, kIndex);
    Decay(tineEnv, kTine);
    if (++n > holdSamples) Decay(rel, kRelease);
    return static_cast<float>(v * level * amp);
  });
}

// A soft, slightly nasal brass tone (a few odd-leaning harmonics through a gentle low-pass), sliding in
// from a quarter tone above and with a vibrato that grows on long notes.
void Horn(Track& track, double start, double hz, double hold, float amp, float pan, double vibrato) {
  const int rate = track.rate;
  const double dt = 1.0 / rate;
  double phase = 0.0, att = 1.0, slide = 0.5 / 12.0, vibPhase = 0.0, vibDepth = 0.0, lp = 0.0;
  const double kAtt = DecayFactor(0.02, rate);
  const double kSlide = DecayFactor(0.03, rate);
  const double kRelease = DecayFactor(0.05, rate);
  const double lpCoef = 1.0 - std::exp(-2.0 * kPi * 1800.0 / rate);
  const std::size_t holdSamples = static_cast<std::size_t>(hold * rate);
  std::size_t n = 0;
  double rel = 1.0;
  const SineTable& sin = Sin();
  Render(track, start, hold + 0.35, pan, [&] {
    vibPhase += 5.2 * dt;
    vibDepth = std::min(vibrato, vibDepth + vibrato * dt / 0.4);
    const double f = hz * std::exp2(slide + vibDepth * sin(vibPhase));
    phase += f * dt;
    const double v = sin(phase) + 0.45 * sin(phase * 2) + 0.38 * sin(phase * 3) + 0.12 * sin(phase * 4) +
                     0.14 * sin(phase * 5);
    lp += (v - lp) * lpCoef;
    Decay(att, kAtt);
    Decay(slide, kSlide);
    if (++n > holdSamples) Decay(rel, kRelease);
    return static_cast<float>(lp * (1.0 - att) * rel * amp);
  });
}

// A round sine bass with a touch of second and third harmonic.
void Bass(Track& track, double start, double hz, double hold, float amp) {
  const int rate = track.rate;
  const double dt = 1.0 / rate;
  double phase = 0.0, att = 1.0, body = 1.0, rel = 1.0;
  const double kAtt = DecayFactor(0.006, rate);
  const double kBody = DecayFactor(0.7, rate);
  const double kRelease = DecayFactor(0.03, rate);
  const std::size_t holdSamples = static_cast<std::size_t>(hold * rate);
  std::size_t n = 0;
  const SineTable& sin = Sin();
  Render(track, start, hold + 0.2, 0.0f, [&] {
    phase += hz * dt;
    const double v = sin(phase) + 0.28 * sin(phase * 2) + 0.08 * sin(phase * 3);
    Decay(att, kAtt);
    Decay(body, kBody);
    if (++n > holdSamples) Decay(rel, kRelease);
    return static_cast<float>(v * (1.0 - att) * (0.5 + 0.5 * body) * rel * amp);
  });
}

// A soft kick: a sine falling from ~`top` Hz to ~`bottom` Hz with a rounded click at the front.
void Kick(Track& track, double start, float amp, double top = 115.0, double bottom = 48.0, double decay = 0.16) {
  const int rate = track.rate;
  const double dt = 1.0 / rate;
  double phase = 0.0, sweep = 1.0, env = 1.0, att = 1.0;
  const double kSweep = DecayFactor(0.035, rate);
  const double kEnv = DecayFactor(decay, rate);
  const double kAtt = DecayFactor(0.001, rate);
  const SineTable& sin = Sin();
  Render(track, start, decay * 6.0, 0.0f, [&] {
    phase += (bottom + (top - bottom) * sweep) * dt;
    const double v = sin(phase);
    Decay(sweep, kSweep);
    Decay(env, kEnv);
    Decay(att, kAtt);
    return static_cast<float>(std::tanh(1.6 * v) * env * (1.0 - att) * amp);
  });
}

// Noise through a state-variable filter whose cutoff glides from `fromHz` to `toHz` (time constant
// `sweep`), under an attack/decay envelope. mode 0 = low-pass, 1 = band-pass, 2 = high-pass.
struct NoiseParams {
  double fromHz = 4000, toHz = 4000, sweep = 1.0, q = 0.7;
  double attack = 0.001, decay = 0.1, seconds = 0.5;
  int mode = 0;
  std::uint32_t seed = 1;
};

void FilteredNoise(Track& track, double start, float amp, float pan, const NoiseParams& np) {
  const int rate = track.rate;
  Noise noise(np.seed);
  double low = 0.0, band = 0.0, env = 1.0, att = 1.0, sweep = 1.0;
  const double kEnv = DecayFactor(np.decay, rate);
  const double kAtt = DecayFactor(np.attack, rate);
  const double kSweep = DecayFactor(np.sweep, rate);
  const double damping = 1.0 / np.q;
  const double ratio = np.fromHz / np.toHz;
  const bool sweeping = np.fromHz != np.toHz;
  double f = 0.0;
  int n = 0;
  Render(track, start, np.seconds, pan, [&] {
    // The cutoff moves slowly: recomputing it every 16 samples is inaudible and much cheaper.
    if ((n++ & 15) == 0 && (sweeping || n == 1)) {
      const double fc = np.toHz * std::pow(ratio, sweep);
      f = 2.0 * std::sin(kPi * std::min(fc, rate / 6.0) / rate);
    }
    const double x = noise.Next();
    low += f * band;
    const double high = x - low - damping * band;
    band += f * high;
    const double out = np.mode == 0 ? low : (np.mode == 1 ? band : high);
    Decay(env, kEnv);
    Decay(att, kAtt);
    Decay(sweep, kSweep);
    return static_cast<float>(out * env * (1.0 - att) * amp);
  });
}

// Renders each distinct note once and mixes copies: a loop replays the same few pitches many times.
class NoteCache {
 public:
  explicit NoteCache(int rate) : rate_(rate) {}

  // `voice(track)` renders the note at time 0, centre, unit gain into the given track.
  template <typename VoiceFn>
  void Add(Track& into, int key, double seconds, double start, float gain, float pan, VoiceFn&& voice) {
    auto it = std::find_if(notes_.begin(), notes_.end(), [&](const auto& n) { return n.first == key; });
    if (it == notes_.end()) {
      Track solo(rate_, seconds);
      voice(solo);
      notes_.emplace_back(key, std::move(solo.l));
      it = notes_.end() - 1;
    }
    const Pan p(pan);
    const std::vector<float>& mono = it->second;
    const std::size_t first = into.Index(start);
    const std::size_t last = std::min(into.size(), first + mono.size());
    for (std::size_t i = first; i < last; ++i) {
      into.l[i] += mono[i - first] * gain * p.l;
      into.r[i] += mono[i - first] * gain * p.r;
    }
  }

 private:
  int rate_;
  std::vector<std::pair<int, std::vector<float>>> notes_;
};

// --- effects ----------------------------------------------------------------------------------------

// Ping-pong echo with a darkening feedback path.
void Echo(Track& track, double delaySeconds, float feedback, float mix) {
  const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * track.rate));
  std::vector<float> bl(d, 0.0f), br(d, 0.0f);
  float lpL = 0.0f, lpR = 0.0f;
  std::size_t k = 0;
  for (std::size_t i = 0; i < track.size(); ++i) {
    const float outL = bl[k], outR = br[k];
    lpL += (outL - lpL) * 0.35f;
    lpR += (outR - lpR) * 0.35f;
    // Left feeds right and right feeds left, so repeats bounce across the stereo field.
    bl[k] = track.r[i] * 0.7f + lpR * feedback;
    br[k] = track.l[i] * 0.7f + lpL * feedback;
    track.l[i] += outL * mix;
    track.r[i] += outR * mix;
    if (++k == d) k = 0;
  }
}

// A small Schroeder/Freeverb-style room: four damped combs and two all-passes per side, the right side
// detuned for width.
class Reverb {
 public:
  Reverb(int rate, float room, float damp) : room_(room), damp_(damp) {
    static constexpr std::array<int, 4> kCombs = {1116, 1277, 1422, 1617};
    static constexpr std::array<int, 2> kAllpasses = {556, 341};
    const double scale = rate / 44100.0;
    for (int side = 0; side < 2; ++side) {
      const int spread = side * 23;
      for (std::size_t i = 0; i < kCombs.size(); ++i)
        combs_[side][i].buffer.assign(static_cast<std::size_t>((kCombs[i] + spread) * scale), 0.0f);
      for (std::size_t i = 0; i < kAllpasses.size(); ++i)
        allpasses_[side][i].buffer.assign(static_cast<std::size_t>((kAllpasses[i] + spread) * scale), 0.0f);
    }
  }

  void Apply(Track& track, float wet) {
    for (std::size_t i = 0; i < track.size(); ++i) {
      const float in = (track.l[i] + track.r[i]) * 0.04f;
      track.l[i] += Side(0, in) * wet;
      track.r[i] += Side(1, in) * wet;
    }
  }

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float store = 0.0f;
  };
  struct Allpass {
    std::vector<float> buffer;
    std::size_t index = 0;
  };

  float Side(int side, float in) {
    float out = 0.0f;
    for (Comb& c : combs_[side]) {
      const float y = c.buffer[c.index];
      c.store = y * (1.0f - damp_) + c.store * damp_;
      c.buffer[c.index] = in + c.store * room_;
      if (++c.index == c.buffer.size()) c.index = 0;
      out += y;
    }
    for (Allpass& a : allpasses_[side]) {
      const float b = a.buffer[a.index];
      a.buffer[a.index] = out + b * 0.5f;
      if (++a.index == a.buffer.size()) a.index = 0;
      out = b - out;
    }
    return out;
  }

  float room_, damp_;
  std::array<std::array<Comb, 4>, 2> combs_;
  std::array<std::array<Allpass, 2>, 2> allpasses_;
};

// --- finishing --------------------------------------------------------------------------------------

// Removes DC with a 20 Hz high-pass, scales to `peak`, fades the last 5 ms and interleaves.
eng::AudioClip Finish(std::string name, Track& track, float peak, bool highPass = true) {
  if (highPass) {
    const float a = static_cast<float>(std::exp(-2.0 * kPi * 20.0 / track.rate));
    for (std::vector<float>* ch : {&track.l, &track.r}) {
      float prevIn = 0.0f, prevOut = 0.0f;
      for (float& x : *ch) {
        const float y = a * (prevOut + x - prevIn);
        prevIn = x;
        prevOut = y;
        x = y;
      }
    }
  } else {
    for (std::vector<float>* ch : {&track.l, &track.r}) {
      double sum = 0.0;
      for (float x : *ch) sum += x;
      const float mean = static_cast<float>(sum / static_cast<double>(ch->size()));
      for (float& x : *ch) x -= mean;
    }
  }
  float max = 0.0f;
  for (std::size_t i = 0; i < track.size(); ++i) max = std::max({max, std::fabs(track.l[i]), std::fabs(track.r[i])});
  const float gain = max > 0.0f ? peak / max : 0.0f;
  eng::AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = track.rate;
  clip.channels = 2;
  clip.samples.resize(track.size() * 2);
  const std::size_t fade = static_cast<std::size_t>(0.005 * track.rate);
  for (std::size_t i = 0; i < track.size(); ++i) {
    float g = gain;
    if (highPass) {
      const std::size_t left = track.size() - i;
      if (left < fade) g *= static_cast<float>(left) / static_cast<float>(fade);
    }
    clip.samples[2 * i] = track.l[i] * g;
    clip.samples[2 * i + 1] = track.r[i] * g;
  }
  return clip;
}

// --- the clips --------------------------------------------------------------------------------------

// Major pentatonic from C5: C D E G A, two octaves.
constexpr std::array<int, SoundSynth::kMergeNotes> kLadder = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};

eng::AudioClip Click(int rate) {
  Track t(rate, 0.09);
  // A wooden tick: a bright, very short bell over a tiny body thump.
  Bell(t, 0.0, 1760.0, 0.55f, 0.0f, {.decay = 0.012, .brightness = 1.2, .ratio = 1.5, .partial4 = 0.0});
  Bell(t, 0.0, 620.0, 0.45f, 0.0f, {.decay = 0.02, .brightness = 0.6, .partial4 = 0.0});
  FilteredNoise(t, 0.0, 0.25f, 0.0f, {.fromHz = 5000, .toHz = 5000, .q = 1.2, .decay = 0.003, .seconds = 0.02, .mode = 1});
  return Finish("click", t, 0.5f);
}

eng::AudioClip CreateBox(int rate) {
  Track t(rate, 0.32);
  // A bubbly "bloop": a bell gliding up an octave into its note, plus a breath of air.
  Bell(t, 0.0, 587.33, 0.6f, 0.0f, {.decay = 0.06, .brightness = 1.0, .partial4 = 0.1, .bloop = -1.0, .attack = 0.003});
  Bell(t, 0.0, 1174.66, 0.18f, 0.0f, {.decay = 0.04, .brightness = 0.5, .partial4 = 0.0, .bloop = -1.0});
  FilteredNoise(t, 0.0, 0.08f, 0.0f, {.fromHz = 1500, .toHz = 6000, .sweep = 0.04, .q = 1.5, .attack = 0.01, .decay = 0.025, .seconds = 0.1, .mode = 1, .seed = 7});
  Reverb(rate, 0.7f, 0.4f).Apply(t, 0.25f);
  return Finish("createbox", t, 0.5f);
}

eng::AudioClip Merge(int index, int rate) {
  Track t(rate, 0.9);
  const double hz = MidiHz(kLadder[static_cast<std::size_t>(index)]);
  const float pan = static_cast<float>(index - SoundSynth::kMergeNotes / 2) * 0.04f;
  // The note itself, a soft octave above for sparkle and a quick upward pop into the strike.
  Bell(t, 0.0, hz, 0.7f, pan, {.decay = 0.22, .brightness = 2.0, .partial4 = 0.18, .bloop = -0.35});
  Bell(t, 0.0, hz * 2.0, 0.12f, -pan, {.decay = 0.09, .brightness = 0.8, .partial4 = 0.0});
  Echo(t, 0.14, 0.25f, 0.3f);
  Reverb(rate, 0.75f, 0.35f).Apply(t, 0.35f);
  return Finish("mix" + std::to_string(index), t, 0.6f);
}

eng::AudioClip Success(int rate) {
  Track t(rate, 2.0);
  // A quick rising arpeggio landing on a shimmering chord.
  const std::array<int, 5> run = {72, 76, 79, 84, 88};
  for (std::size_t i = 0; i < run.size(); ++i) {
    Bell(t, 0.075 * static_cast<double>(i), MidiHz(run[i]), 0.55f, -0.4f + 0.2f * static_cast<float>(i),
         {.decay = 0.3, .brightness = 2.4, .partial4 = 0.2});
  }
  const double chordAt = 0.075 * run.size();
  for (int note : {60, 64, 67, 72}) EPiano(t, chordAt, MidiHz(note), 0.9, 0.22f, (note % 2 ? 0.3f : -0.3f));
  for (int note : {96, 100, 103}) {
    Bell(t, chordAt + 0.05 * (note - 96) / 3.0, MidiHz(note), 0.12f, (note == 100 ? 0.5f : -0.5f),
         {.decay = 0.5, .brightness = 0.7, .partial4 = 0.0});
  }
  Kick(t, chordAt, 0.35f, 140.0, 60.0, 0.12);
  Echo(t, 0.19, 0.3f, 0.25f);
  Reverb(rate, 0.82f, 0.3f).Apply(t, 0.45f);
  return Finish("success", t, 0.7f);
}

eng::AudioClip Failed(int rate) {
  Track t(rate, 1.8);
  // The classic deflating phrase: three falling steps and a long wobbling last note.
  const std::array<double, 4> notes = {67, 66, 65, 64};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    Horn(t, 0.26 * static_cast<double>(i), MidiHz(notes[i] - 12), last ? 0.75 : 0.2, 0.5f, 0.0f, last ? 0.018 : 0.0);
  }
  Bass(t, 0.78, MidiHz(40), 0.6, 0.12f);
  Reverb(rate, 0.78f, 0.45f).Apply(t, 0.3f);
  // Long sustained notes: a lower peak keeps it as loud to the ear as the short effects.
  return Finish("failed", t, 0.42f);
}

eng::AudioClip BombExplosion(int rate) {
  Track t(rate, 1.7);
  // A deep falling thump, a roar of noise closing down from bright to dull, and sparse crackles.
  Kick(t, 0.0, 0.8f, 130.0, 34.0, 0.28);
  FilteredNoise(t, 0.0, 1.1f, -0.15f, {.fromHz = 5000, .toHz = 280, .sweep = 0.3, .q = 0.8, .attack = 0.002, .decay = 0.32, .seconds = 1.6, .mode = 0, .seed = 11});
  FilteredNoise(t, 0.0, 1.1f, 0.15f, {.fromHz = 4200, .toHz = 240, .sweep = 0.32, .q = 0.8, .attack = 0.002, .decay = 0.3, .seconds = 1.6, .mode = 0, .seed = 12});
  Noise dice(99);
  for (int i = 0; i < 14; ++i) {
    const double at = 0.02 + 0.6 * std::pow((dice.Next() + 1.0) * 0.5, 1.6);
    const float pan = dice.Next() * 0.8f;
    FilteredNoise(t, at, 0.25f * static_cast<float>(1.0 - at), pan,
                  {.fromHz = 2600, .toHz = 2600, .q = 3.0, .decay = 0.004, .seconds = 0.03, .mode = 1,
                   .seed = static_cast<std::uint32_t>(100 + i)});
  }
  Reverb(rate, 0.8f, 0.5f).Apply(t, 0.35f);
  return Finish("bombexplo", t, 0.8f);
}

// Four bars at 96 bpm (10 s): Cmaj7 - Am7 - Fmaj7 - G6 on electric piano, a mallet arpeggio through a
// dotted-eighth echo, a round bass, a soft kick, a rim snap and a quiet shaker.
eng::AudioClip Music(int rate) {
  constexpr double kBeat = 60.0 / 96.0;
  constexpr double kBar = 4.0 * kBeat;
  constexpr double kLoop = 4.0 * kBar;
  constexpr double kTail = 3.0;
  Track t(rate, kLoop + kTail);

  struct Chord {
    int bass;
    std::array<int, 4> pad;
    std::array<int, 8> arp;
  };
  static constexpr std::array<Chord, 4> kChords = {{
      {36, {60, 64, 67, 71}, {72, 79, 76, 83, 79, 76, 74, 79}},
      {33, {60, 64, 67, 69}, {69, 76, 72, 81, 76, 72, 74, 76}},
      {29, {60, 64, 65, 69}, {65, 72, 69, 77, 72, 69, 67, 72}},
      {31, {59, 62, 67, 69}, {67, 74, 71, 79, 74, 71, 69, 74}},
  }};

  Track arp(rate, kLoop + kTail);
  NoteCache pads(rate), mallets(rate), drums(rate);
  for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
    const Chord& c = kChords[bar];
    const double at = kBar * static_cast<double>(bar);
    for (std::size_t i = 0; i < c.pad.size(); ++i) {
      const float pan = -0.35f + 0.23f * static_cast<float>(i);
      pads.Add(t, c.pad[i], kBar + 0.2, at + 0.004 * static_cast<double>(i), 0.075f, pan,
               [&](Track& solo) { EPiano(solo, 0.0, MidiHz(c.pad[i]), kBar - 0.05, 1.0f, 0.0f); });
    }
    for (std::size_t i = 0; i < c.arp.size(); ++i) {
      if (bar == 3 && i == 7) continue;  // a breath before the loop comes round
      const float vel = (i % 2 == 0) ? 0.22f : 0.14f;
      mallets.Add(arp, c.arp[i], 1.4, at + kBeat * 0.5 * static_cast<double>(i), vel, (i % 2 == 0) ? -0.3f : 0.3f,
                  [&](Track& solo) {
                    Bell(solo, 0.0, MidiHz(c.arp[i]), 1.0f, 0.0f, {.decay = 0.2, .brightness = 1.6, .partial4 = 0.12});
                  });
    }
    Bass(t, at, MidiHz(c.bass + 12), kBeat * 1.4, 0.2f);
    Bass(t, at + kBeat * 2.0, MidiHz(c.bass + 12), kBeat * 0.9, 0.17f);
    Bass(t, at + kBeat * 3.5, MidiHz(c.bass + 19), kBeat * 0.4, 0.15f);
    for (int beat = 0; beat < 4; ++beat) {
      const double b = at + kBeat * beat;
      if (beat % 2 == 0) drums.Add(t, 0, 1.0, b, 0.26f, 0.0f, [](Track& solo) { Kick(solo, 0.0, 1.0f); });
      if (beat % 2 == 1) {
        FilteredNoise(t, b, 0.16f, 0.1f, {.fromHz = 1800, .toHz = 1800, .q = 1.6, .attack = 0.001, .decay = 0.035, .seconds = 0.2, .mode = 1, .seed = static_cast<std::uint32_t>(20 + bar * 4 + beat)});
      }
      for (int half = 0; half < 2; ++half) {
        FilteredNoise(t, b + kBeat * 0.5 * half, half == 1 ? 0.06f : 0.035f, 0.25f,
                      {.fromHz = 7000, .toHz = 7000, .q = 0.9, .attack = 0.004, .decay = 0.022, .seconds = 0.12, .mode = 2,
                       .seed = static_cast<std::uint32_t>(60 + bar * 8 + beat * 2 + half)});
      }
    }
  }
  Echo(arp, kBeat * 0.75, 0.35f, 0.35f);
  for (std::size_t i = 0; i < t.size(); ++i) {
    t.l[i] += arp.l[i];
    t.r[i] += arp.r[i];
  }
  Reverb(rate, 0.8f, 0.4f).Apply(t, 0.3f);

  // Fold everything that rang past the loop's end back onto its start: the loop is seamless.
  const std::size_t loopLen = static_cast<std::size_t>(kLoop * rate);
  for (std::size_t i = loopLen; i < t.size(); ++i) {
    t.l[i - loopLen] += t.l[i];
    t.r[i - loopLen] += t.r[i];
  }
  t.l.resize(loopLen);
  t.r.resize(loopLen);
  return Finish("music", t, 0.5f, false);
}

}  // namespace

const std::vector<std::string>& SoundSynth::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"click", "createbox"};
    for (int i = 0; i < kMergeNotes; ++i) n.push_back("mix" + std::to_string(i));
    n.insert(n.end(), {"success", "failed", "bombexplo", "music"});
    return n;
  }();
  return names;
}

double SoundSynth::MergeNoteHz(int index) {
  return MidiHz(kLadder[static_cast<std::size_t>(std::clamp(index, 0, kMergeNotes - 1))]);
}

eng::AudioClip SoundSynth::Make(std::string_view name, int sampleRate) {
  const int rate = std::clamp(sampleRate, 8000, 192000);
  if (name == "click") return Click(rate);
  if (name == "createbox") return CreateBox(rate);
  if (name == "success") return Success(rate);
  if (name == "failed") return Failed(rate);
  if (name == "bombexplo") return BombExplosion(rate);
  if (name == "music") return Music(rate);
  if (name.size() >= 4 && name.substr(0, 3) == "mix") {
    int index = 0;
    for (char ch : name.substr(3)) {
      if (ch < '0' || ch > '9') return {};
      index = index * 10 + (ch - '0');
      if (index >= kMergeNotes) return {};
    }
    if (name.size() > 3 + 1 && name[3] == '0') return {};  // "mix05" is not a name
    return Merge(index, rate);
  }
  return {};
}

}  // namespace game
