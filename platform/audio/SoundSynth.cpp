/*
 * Builds each clip from simple waveforms. Make checks the key, lets Music or Effect mix notes into
 * a float buffer through repeated Tone calls, and converts the sum to 16-bit samples with ToPcm.
 * Tone adds to what is already in the buffer, so chords and layers are just overlapping calls. Wav
 * wraps finished samples in a file header for loaders that expect one. Nothing is cached here, so
 * each Make call synthesizes the clip again.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {
namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr double kRate = SoundSynth::kSampleRate;

enum class Wave { Square, Triangle, Sine, Noise, Saw };

// A silent mono track of fixed length that Tone adds into. 0.08 seconds gives 1764 samples.
struct Buffer {
  std::vector<float> s;
  explicit Buffer(double seconds) : s(size_t(seconds * kRate), 0.0f) {}
};

// The state must not be zero, because xorshift would then return zero forever.
uint32_t Next(uint32_t& state) {  // xorshift: the noise repeats run to run
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// One note with a pitch glide and a short attack / exponential release envelope.
void Tone(Buffer& b, double start, double dur, double f0, double f1, Wave w, double vol, double duty = 0.5,
          double decay = 6.0) {
  // Times become sample positions. The loop below also stops at the end of the buffer, so a note
  // that runs over is cut and the clip keeps its length.
  size_t i0 = size_t(start * kRate), n = size_t(dur * kRate);
  double phase = 0;
  // The seed depends on the start frequency, so noises of different pitch get different sequences,
  // yet each is the same on every call.
  uint32_t rng = 0x9e3779b9u ^ uint32_t(f0 * 1000);
  float hold = 0;
  for (size_t i = 0; i < n && i0 + i < b.s.size(); ++i) {
    double t = double(i) / kRate, k = double(i) / double(std::max<size_t>(n, 1));
    // The pitch moves in a straight line from f0 to f1 over the note; equal values hold it steady.
    double f = f0 + (f1 - f0) * k;
    // Adding up the phase step by step keeps the wave continuous while the pitch glides. At 441 Hz
    // each sample adds 0.02, so a cycle takes 50 samples.
    phase += f / kRate;
    phase -= std::floor(phase);
    double v = 0;
    switch (w) {
      // duty is the part of the cycle spent high, so 0.25 gives a thinner sound than the even 0.5.
      // The other waves ignore it.
      case Wave::Square: v = phase < duty ? 1 : -1; break;
      // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
      case Wave::Triangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
      case Wave::Sine: v = std::sin(kTau * phase); break;
      case Wave::Saw: v = 2 * phase - 1; break;
      case Wave::Noise:
        // A new random level is drawn only when the phase has just wrapped, so the frequency sets
        // how coarse the noise is. The level is 0 until the first wrap, then between -1 and 1 in
        // steps of 0.001.
        if (phase < f / kRate) hold = float(Next(rng) % 2001) / 1000.0f - 1.0f;
        v = hold;
        break;
    }
    // The 4 ms rise, about 88 samples, avoids a click at the start. The decay is relative to the
    // note's length: at its end the level is exp(-decay), about 0.14 for 2 and 0.0025 for 6.
    double env = std::min(1.0, t / 0.004) * std::exp(-decay * t / std::max(dur, 1e-3));
    b.s[i0 + i] += float(v * vol * env);
  }
}

// Equal temperament: 12 semitones double the frequency, so 0 gives 440 Hz, 12 gives 880 and -9
// about 261.6, middle C.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

std::vector<int16_t> ToPcm(const Buffer& b) {
  std::vector<int16_t> out(b.s.size());
  for (size_t i = 0; i < b.s.size(); ++i) {
    // Overlapping notes can sum past full level, and without the clamp they would overflow the
    // 16-bit range. Full level maps to 30000, a little below the format's limit.
    float v = std::clamp(b.s[i], -1.0f, 1.0f);
    out[i] = int16_t(std::lround(v * 30000.0f));
  }
  return out;
}

// A cheerful loop: lead over a bouncing bass and a soft hi-hat, 8 bars of 4 beats.
Buffer Music(bool ingame) {
  // The tempo fixes the length: 32 beats at 150 bpm last 12.8 seconds, at 128 bpm 15 seconds.
  const double bpm = ingame ? 150 : 128, beat = 60.0 / bpm;
  const int bars = 8;
  Buffer b(bars * 4 * beat);
  // Chords (root, in semitones from A4) per bar: I - V - vi - IV in C major, twice.
  const int roots[8] = {-9, -2, 0, -4, -9, -2, 0, -4};
  // One note per beat, in semitones from A4, four to a bar, so 32 entries cover the tune once.
  const int melodyHome[32] = {3, 7, 10, 7, 5, 7, 10, 14, 12, 10, 7, 5, 3, 5, 7, 3,
                              10, 12, 15, 12, 10, 7, 5, 7, 8, 7, 5, 3, 5, 3, 2, 3};
  const int melodyGame[32] = {3, 3, 10, 3, 7, 8, 7, 5, 10, 10, 14, 10, 12, 10, 7, 5,
                              3, 7, 10, 15, 14, 12, 10, 7, 8, 10, 12, 10, 7, 5, 2, 3};
  const int* mel = ingame ? melodyGame : melodyHome;
  for (int bar = 0; bar < bars; ++bar) {
    for (int q = 0; q < 4; ++q) {
      double t = (bar * 4 + q) * beat;
      // The bass plays an octave below the chord root: -9 becomes -21, about 131 Hz.
      int root = roots[bar] - 12;
      // Bass: root on the beat, fifth on the off-beat.
      Tone(b, t, beat * 0.45, Note(root), Note(root), Wave::Triangle, 0.32, 0.5, 3);
      Tone(b, t + beat * 0.5, beat * 0.4, Note(root + 7), Note(root + 7), Wave::Triangle, 0.26, 0.5, 3);
      // A 30 ms noise tick on each off-beat is the hi-hat.
      Tone(b, t + beat * 0.5, 0.03, 6000, 6000, Wave::Noise, 0.05, 0.5, 8);
      // Longer, lower noise on the second and fourth beats of the bar serves as a snare.
      if (q % 2 == 1) Tone(b, t, 0.08, 3000, 2000, Wave::Noise, 0.09, 0.5, 6);
      int step = (bar * 4 + q) % 32;
      Tone(b, t, beat * 0.9, Note(mel[step]), Note(mel[step]), Wave::Square, 0.11, 0.25, 2.5);
      // The level tune echoes the melody an octave higher, half a beat after the first and third
      // beats.
      if (ingame && q % 2 == 0) Tone(b, t + beat * 0.5, beat * 0.4, Note(mel[step] + 12), Note(mel[step] + 12), Wave::Square, 0.05, 0.125, 4);
    }
  }
  return b;
}

// Picks the effect by key. Each branch sizes its buffer first, because Tone cannot extend it.
Buffer Effect(const std::string& k) {
  if (k == "click" || k == "select") {
    Buffer b(0.08);
    // The two share a length and differ in direction: click falls from 1200 to 700 Hz, select
    // rises from 900 to 1400.
    Tone(b, 0, 0.06, k == "click" ? 1200 : 900, k == "click" ? 700 : 1400, Wave::Square, 0.35, 0.5, 5);
    return b;
  }
  if (k == "popup") {
    Buffer b(0.2);
    Tone(b, 0, 0.18, 400, 900, Wave::Sine, 0.45, 0.5, 3);
    return b;
  }
  if (k == "coin" || k == "purchase") {
    Buffer b(0.35);
    // Two quick notes five semitones apart; purchase adds a third, seven higher, over the tail of
    // the second.
    Tone(b, 0, 0.08, Note(14), Note(14), Wave::Square, 0.3, 0.25, 2);
    Tone(b, 0.07, 0.25, Note(19), Note(19), Wave::Square, 0.3, 0.25, 4);
    if (k == "purchase") Tone(b, 0.15, 0.18, Note(26), Note(26), Wave::Square, 0.25, 0.25, 4);
    return b;
  }
  if (k == "hit") {
    Buffer b(0.2);
    Tone(b, 0, 0.15, 180, 60, Wave::Square, 0.45, 0.5, 5);
    Tone(b, 0, 0.12, 2000, 800, Wave::Noise, 0.4, 0.5, 6);
    return b;
  }
  if (k == "enemy_die") {
    Buffer b(0.45);
    Tone(b, 0, 0.4, 600, 90, Wave::Square, 0.35, 0.5, 3);
    Tone(b, 0, 0.3, 3000, 500, Wave::Noise, 0.2, 0.5, 5);
    return b;
  }
  if (k == "hero_die") {
    Buffer b(1.0);
    // Four notes start 0.2 s apart and last 0.22, so they overlap slightly. Each slides down a
    // semitone and starts three below the one before.
    for (int i = 0; i < 4; ++i) Tone(b, i * 0.2, 0.22, Note(3 - i * 3), Note(2 - i * 3), Wave::Square, 0.3, 0.5, 2);
    return b;
  }
  if (k == "eat") {
    Buffer b(0.3);
    for (int i = 0; i < 3; ++i) Tone(b, i * 0.09, 0.07, 900, 300, Wave::Noise, 0.35, 0.5, 4);
    return b;
  }
  if (k == "power_up") {
    Buffer b(0.6);
    // Six notes climb four semitones at a time, from 3 to 23.
    for (int i = 0; i < 6; ++i) Tone(b, i * 0.07, 0.12, Note(3 + i * 4), Note(3 + i * 4), Wave::Square, 0.25, 0.25, 3);
    return b;
  }
  if (k == "key") {
    Buffer b(0.4);
    Tone(b, 0, 0.15, Note(24), Note(24), Wave::Sine, 0.4, 0.5, 3);
    Tone(b, 0.1, 0.28, Note(31), Note(31), Wave::Sine, 0.4, 0.5, 4);
    return b;
  }
  if (k == "unlock") {
    Buffer b(0.45);
    Tone(b, 0, 0.06, 2500, 1500, Wave::Noise, 0.4, 0.5, 5);
    // After the noise burst the tone slides up a full octave, from 7 to 19.
    Tone(b, 0.08, 0.3, Note(7), Note(19), Wave::Square, 0.25, 0.5, 3);
    return b;
  }
  if (k == "teleport") {
    Buffer b(0.7);
    Tone(b, 0, 0.65, 200, 1800, Wave::Sine, 0.35, 0.5, 1.5);
    Tone(b, 0.05, 0.6, 300, 2400, Wave::Square, 0.1, 0.125, 1.5);
    return b;
  }
  if (k == "trap") {
    Buffer b(0.25);
    Tone(b, 0, 0.05, 4000, 1500, Wave::Noise, 0.6, 0.5, 4);
    Tone(b, 0.02, 0.2, 220, 110, Wave::Square, 0.35, 0.5, 5);
    return b;
  }
  if (k == "win") {
    Buffer b(1.6);
    const int notes[] = {3, 7, 10, 15, 10, 15};
    const double at[] = {0, 0.12, 0.24, 0.36, 0.6, 0.75};
    // The last note is held for 0.8 s with a slower decay, and the bass note below starts with it
    // at 0.75 s.
    for (int i = 0; i < 6; ++i) Tone(b, at[i], i == 5 ? 0.8 : 0.16, Note(notes[i]), Note(notes[i]), Wave::Square, 0.28, 0.25, i == 5 ? 2 : 3);
    Tone(b, 0.75, 0.8, Note(-9), Note(-9), Wave::Triangle, 0.35, 0.5, 2);
    return b;
  }
  if (k == "lose") {
    Buffer b(1.4);
    const int notes[] = {7, 6, 5, 4};
    // Each note is a semitone lower than the last; the final one is held and sinks one semitone
    // more.
    for (int i = 0; i < 4; ++i) Tone(b, i * 0.28, i == 3 ? 0.7 : 0.3, Note(notes[i] - 12), Note(notes[i] - 12 - (i == 3 ? 1 : 0)), Wave::Square, 0.28, 0.5, 2);
    return b;
  }
  if (k == "chirp") {
    Buffer b(0.5);
    for (int i = 0; i < 3; ++i) Tone(b, i * 0.13, 0.09, 2600, 4200, Wave::Sine, 0.35, 0.5, 3);
    return b;
  }
  if (k == "whoosh" || k == "transition") {
    Buffer b(0.5);
    Tone(b, 0, 0.45, 300, 2500, Wave::Noise, 0.35, 0.5, 2);
    return b;
  }
  if (k == "walk") {
    Buffer b(0.08);
    Tone(b, 0, 0.06, 170, 90, Wave::Triangle, 0.4, 0.5, 5);
    Tone(b, 0, 0.04, 1500, 600, Wave::Noise, 0.15, 0.5, 6);
    return b;
  }
  return Buffer(0);
}

// Has tests this list before Make gets to Effect, so a new effect needs an entry here as well as a
// branch there.
const std::vector<std::string>& AllKeys() {
  static const std::vector<std::string> keys = {
      "music_home", "music_ingame", "click", "popup", "coin", "hit", "enemy_die", "hero_die", "eat", "power_up", "key",
      "unlock", "teleport", "trap", "win", "lose", "chirp", "whoosh", "walk", "select", "transition", "purchase"};
  return keys;
}

}  // namespace

std::vector<std::string> SoundSynth::Keys() { return AllKeys(); }

bool SoundSynth::Has(const std::string& key) {
  const auto& k = AllKeys();
  return std::find(k.begin(), k.end(), key) != k.end();
}

// Looks only at the prefix, so it is also true for a music_ name that Has does not know.
bool SoundSynth::IsMusic(const std::string& key) { return key.rfind("music_", 0) == 0; }

std::vector<int16_t> SoundSynth::Make(const std::string& key) {
  if (!Has(key)) return {};
  if (key == "music_home") return ToPcm(Music(false));
  if (key == "music_ingame") return ToPcm(Music(true));
  return ToPcm(Effect(key));
}

// Writes a 44-byte header and then the samples, lowest byte first whatever the machine's own byte
// order.
std::vector<uint8_t> SoundSynth::Wav(const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  uint32_t dataBytes = uint32_t(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 100 samples give 200 data bytes, a size of 236
  // and a file of 244 bytes.
  u32(36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  // Bytes per second, then bytes per sample frame and bits per sample: one channel of 2 bytes.
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(dataBytes);
  for (int16_t s : samples) u16(uint16_t(s));
  return out;
}

}  // namespace plat
