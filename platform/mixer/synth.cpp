/*
 * Builds the samples of a sound from nothing but a clip's name and its length in seconds.
 * KindOfClip turns the name into a SoundKind, and SynthesizeClip picks the builder for that kind,
 * which fills one mono buffer from small oscillators, filters and envelopes. The noise source is
 * seeded from a hash of the name and handed by reference through the builders, so the same name
 * and length give the same samples, and adding or reordering a noise draw changes everything drawn
 * after it. Builders work at whatever level suits them, because Finish runs last, fades the ends
 * and scales the result to the peak set for its kind.
 */
#include "platform/mixer/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kRate = static_cast<float>(kSoundRate);
/// The longest sound made; a longer clip is silent past it rather than filling memory.
constexpr float kLongestSeconds = 120.0f;

// FNV-1a over the bytes of the name. It seeds the noise and picks keys and voice pitch, so
// changing it changes how nearly every made sound comes out. The cast to unsigned char keeps bytes
// above 127 from sign-extending into the high bits.
std::uint32_t HashOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

// The size test must come first: without it the subtraction would wrap round for a text shorter
// than the ending, and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Needs no size test, since substr cuts the count to what is there and a shorter text then
// compares unequal.
bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

/// White noise in [-1, 1], the same run for the same seed.
class Noise {
public:
    // Zero is replaced because a xorshift generator started at zero stays at zero, which would
    // come out as a constant -1 rather than noise.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        // One xorshift32 step. The state runs through the nonzero 32-bit values, and dividing by
        // 2^31 and taking 1 away maps them onto -1 to 1.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    /// In [0, 1).
    float Unit() { return 0.5f * (Next() + 1.0f) * 0.999999f; }

private:
    std::uint32_t state_;
};

/// A one-pole low-pass; its high-pass is what it takes away.
class OnePole {
public:
    explicit OnePole(float cutoffHz) { SetCutoff(cutoffHz); }
    void SetCutoff(float hz) {
        // The usual one-pole coefficient, 1 - exp(-2 pi f / rate). The clamp keeps the cutoff
        // above zero and below half the sample rate. Only the coefficient changes, not y_, so the
        // cutoff can be moved on each sample without a jump in the output.
        a_ = 1.0f - std::exp(-kTwoPi * std::clamp(hz, 1.0f, kRate * 0.45f) / kRate);
    }
    float Low(float x) { return y_ += a_ * (x - y_); }
    // Goes through Low and so moves the filter on by one sample. Use either Low or High once per
    // sample on one object; calling both would step it twice.
    float High(float x) { return x - Low(x); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

/// A resonant band-pass (a two-pole state-variable filter), for formants and metal pings.
class Band {
public:
    Band(float hz, float q) { Set(hz, q); }
    void Set(float hz, float q) {
        // The tuning of a Chamberlin state-variable filter. The clamp at a fifth of the sample
        // rate keeps f_ at or below 2 sin(0.2 pi), about 1.18, as this form of the filter goes
        // unstable when tuned too high.
        f_ = 2.0f * std::sin(kPi * std::clamp(hz, 20.0f, kRate * 0.2f) / kRate);
        // Damping is the inverse of q, so a higher q rings longer and also passes its centre
        // frequency louder, by about q times.
        damp_ = 1.0f / std::max(q, 0.5f);
    }
    float Pass(float x) {
        // The order matters: low_ moves on with the previous band_, high is taken from the new
        // low_, and only then does band_ change. Set leaves both states alone, so a sweep can
        // retune the filter on each sample.
        low_ += f_ * band_;
        const float high = x - low_ - damp_ * band_;
        band_ += f_ * high;
        return band_;
    }

private:
    float f_ = 0.1f;
    float damp_ = 1.0f;
    float low_ = 0.0f;
    float band_ = 0.0f;
};

/// A phase that runs at a changing frequency, so sweeps stay smooth.
class Phase {
public:
    float Step(float hz) {
        phase_ += hz / kRate;
        // Keeps only the fraction of a turn, so precision doesn't fall off over a long clip and
        // Saw, Square and Triangle get the 0 to 1 phase they expect.
        phase_ -= std::floor(phase_);
        return phase_;
    }

private:
    float phase_ = 0.0f;
};

float Sine(float phase) { return std::sin(kTwoPi * phase); }
float Saw(float phase) { return 2.0f * phase - 1.0f; }
float Square(float phase) { return phase < 0.5f ? 1.0f : -1.0f; }
// Starts at its top: phase 0 gives 1, phase 0.5 gives -1, and it is back at 1 as the phase wraps.
float Triangle(float phase) { return 4.0f * std::abs(phase - 0.5f) - 1.0f; }

/// Rises over `attack` seconds, then falls away with time constant `decay`.
float Envelope(float t, float attack, float decay) {
    // Silence before time zero lets a caller delay a layer just by passing t minus the delay, as
    // Shot does for the shotgun's second blast.
    if (t < 0.0f) return 0.0f;
    // An attack of zero means full level at once, and the test avoids dividing by it. With attack
    // 0.002 and decay 0.06, t = 0.001 gives 0.5, t = 0.002 gives 1, and t = 0.062 gives about
    // 0.37.
    const float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-std::max(0.0f, t - attack) / decay);
}

float Seconds(std::size_t i) { return static_cast<float>(i) / kRate; }

// ---------------------------------------------------------------- the kinds

struct ShotShape {
    float highPassHz;  // how bright the blast is
    float lowPassHz;
    float blastDecay;  // seconds
    float bodyHz;      // the low thump under it, sweeping down
    float bodyDecay;
    float bodyLevel;
    float tailLevel;  // the room's rumble after the blast
    float tailDecay;
};

// The values fill ShotShape by position, so its fields can't be reordered without reordering these
// rows. Lighter guns have higher filters and short decays; the sniper rifle has the lowest body
// but one and the longest tail.
ShotShape ShapeOf(SoundKind kind) {
    switch (kind) {
        case SoundKind::PistolShot: return {900, 9000, 0.022f, 220, 0.03f, 0.5f, 0.15f, 0.06f};
        case SoundKind::SmgShot: return {700, 7000, 0.018f, 180, 0.025f, 0.6f, 0.12f, 0.05f};
        case SoundKind::RifleShot: return {350, 4500, 0.045f, 140, 0.055f, 0.8f, 0.3f, 0.1f};
        case SoundKind::SniperShot: return {150, 3000, 0.07f, 70, 0.16f, 1.0f, 0.6f, 0.22f};
        case SoundKind::ShotgunShot: return {120, 6000, 0.09f, 95, 0.08f, 0.9f, 0.45f, 0.14f};
        default: return {80, 1500, 0.06f, 65, 0.07f, 1.1f, 0.35f, 0.1f};  // machine guns
    }
}

void Shot(std::vector<float>& out, SoundKind kind, Noise& noise) {
    const ShotShape s = ShapeOf(kind);
    OnePole high(s.highPassHz), low(s.lowPassHz), rumble(400.0f);
    // A shotgun's pellets leave as a spread: a second, darker blast a moment later.
    OnePole spread(1800.0f);
    Phase body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float n = noise.Next();
        // An extra burst of raw noise that fades out over the first 2 ms. It draws a second noise
        // value on those samples only, so changing its length shifts the noise used by the rest of
        // the shot.
        const float crack = t < 0.002f ? noise.Next() * (1.0f - t / 0.002f) : 0.0f;
        float blast = low.Low(high.High(n)) * Envelope(t, 0.0008f, s.blastDecay);
        if (kind == SoundKind::ShotgunShot) blast += 0.7f * spread.Low(n) * Envelope(t - 0.012f, 0.002f, 0.1f);
        // The thump starts at two and a half times bodyHz and drops to it with a 15 ms time
        // constant: a pistol's goes from 550 Hz down to 220 Hz.
        const float sweep = s.bodyHz * (1.0f + 1.5f * std::exp(-t / 0.015f));
        const float thump = s.bodyLevel * Sine(body.Step(sweep)) * Envelope(t, 0.001f, s.bodyDecay);
        const float tail = s.tailLevel * rumble.Low(n) * 3.0f * Envelope(t, 0.01f, s.tailDecay);
        out[i] = blast + thump + tail + 0.6f * crack;
    }
}

/// A metal click: a tick of noise and two pings that ring a little.
void Click(std::vector<float>& out, float at, float level, float pitch, Noise& noise) {
    // A start past the end of the buffer is harmless, as the loop below then doesn't run. Samples
    // are added rather than set, so clicks can overlap each other and whatever is already there.
    const std::size_t start = static_cast<std::size_t>(std::max(0.0f, at) * kRate);
    Band ping1(2400.0f * pitch, 25.0f), ping2(3900.0f * pitch, 30.0f);
    OnePole high(2000.0f);
    // Each click is cut off after 80 ms, four time constants of the pings' 20 ms decay, by when
    // they have fallen to about 2 percent.
    for (std::size_t i = start; i < out.size() && i < start + static_cast<std::size_t>(0.08f * kRate); ++i) {
        const float t = Seconds(i - start);
        const float tick = high.High(noise.Next()) * Envelope(t, 0.0003f, 0.003f);
        // The tick itself drives the two resonators, so the pings start with it and ring on after
        // it has died away.
        out[i] += level * (tick + 2.0f * (ping1.Pass(tick) + ping2.Pass(tick)) * Envelope(t, 0.0f, 0.02f));
    }
}

void Reload(std::vector<float>& out, Noise& noise) {
    // Most clicks sit at fractions of the clip so they follow the reload's length, while the third
    // comes a fixed 40 ms after the second. In a 2 second clip they fall at 0.16, 1.0, 1.04 and
    // 1.64 seconds.
    const float length = Seconds(out.size());
    // Out with the magazine, in with the new one, and the slide.
    Click(out, length * 0.08f, 0.7f, 0.8f, noise);
    Click(out, length * 0.5f, 0.9f, 1.0f, noise);
    Click(out, length * 0.5f + 0.04f, 0.6f, 1.3f, noise);
    Click(out, length * 0.82f, 1.0f, 0.9f, noise);
}

void Thud(std::vector<float>& out, Noise& noise) {
    Phase phase;
    OnePole low(300.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // The pitch falls from 105 Hz to 45 Hz with a 30 ms time constant, which makes it a knock
        // rather than a steady tone.
        const float hz = 45.0f + 60.0f * std::exp(-t / 0.03f);
        out[i] = (Sine(phase.Step(hz)) + 1.5f * low.Low(noise.Next())) * Envelope(t, 0.002f, 0.06f);
    }
}

/// A voiced sound: a buzz at `pitch` Hz shaped by two formants.
struct Voicing {
    Phase phase;
    // These starting frequencies don't reach the output, since Next retunes both filters before it
    // passes a sample through them.
    Band formant1{600.0f, 4.0f};
    Band formant2{1500.0f, 5.0f};
    float Next(float hz, float f1, float f2, float breath, Noise& noise) {
        formant1.Set(f1, 4.0f);
        formant2.Set(f2, 5.0f);
        // The saw gives the buzz its harmonics for the formants to pick out; breath adds noise to
        // the same source, so the hiss takes on the vowel's colour as well.
        const float source = Saw(phase.Step(hz)) + breath * noise.Next();
        return formant1.Pass(source) + 0.6f * formant2.Pass(source);
    }
};

void Grunt(std::vector<float>& out, std::string_view name, Noise& noise) {
    // The two traits are independent: "DieDrown" is both big, with the lower and longer voice, and
    // drowning.
    const bool big = name.find("Big") != std::string_view::npos || StartsWith(name, "Die");
    const bool drown = name.find("Drown") != std::string_view::npos;
    const float length = Seconds(out.size());
    const float base = big ? 105.0f : 140.0f;
    Voicing voice;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const float u = t / length;
        // The pitch falls steadily from 1.15 to 0.7 of the base, so a small grunt goes from 161 Hz
        // to 98 Hz over the clip, whatever its length.
        const float hz = base * (1.15f - 0.45f * u);
        float level = Envelope(t, 0.02f, length * (big ? 0.35f : 0.25f));
        // Drowning gurgles: the voice breaks up into bubbles.
        if (drown) level *= 0.55f + 0.45f * Sine(7.0f * t + 0.3f * Sine(23.0f * t));
        out[i] = level * voice.Next(hz, 650.0f - 200.0f * u, 1200.0f, 0.4f, noise);
    }
}

void Bark(std::vector<float>& out, Noise& noise) {
    Voicing voice;
    OnePole low(2500.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // Two barks, the second a little lower.
        const float local = t < 0.35f ? t : t - 0.35f;
        const float drop = t < 0.35f ? 1.0f : 0.88f;
        // Falls by 500 Hz a second from the start of each bark. In a long clip this would pass
        // zero after about a second, which is why it is held at 200 Hz or more below.
        const float hz = drop * (520.0f - 500.0f * local);
        const float level = Envelope(local, 0.008f, 0.07f);
        out[i] = level * low.Low(voice.Next(std::max(hz, 200.0f), 900.0f, 2000.0f, 1.2f, noise));
    }
}

void Growl(std::vector<float>& out, Noise& noise) {
    Voicing voice;
    const float length = Seconds(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // Switches the level between 1.0 and 0.2, 31 times a second, for the rattle. Square
        // expects a phase within one turn, hence the fmod.
        const float rough = 0.6f + 0.4f * Square(std::fmod(t * 31.0f, 1.0f));
        const float level = Envelope(t, 0.03f, length * 0.6f) * rough;
        out[i] = level * voice.Next(95.0f + 20.0f * Sine(3.0f * t), 500.0f, 1100.0f, 1.5f, noise);
    }
}

void Explosion(std::vector<float>& out, Noise& noise) {
    OnePole low(1200.0f), lower(1200.0f);
    Phase sub;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // The blast darkens into a rumble as it rolls away.
        const float cutoff = 120.0f + 2500.0f * std::exp(-t / 0.12f);
        // Both filters get the same cutoff, from 2620 Hz down towards 120 Hz, and run in series,
        // so the highs are cut twice as steeply as one would cut them.
        low.SetCutoff(cutoff);
        lower.SetCutoff(cutoff);
        const float rumble = lower.Low(low.Low(noise.Next())) * 4.0f * Envelope(t, 0.004f, 0.45f);
        const float boom = Sine(sub.Step(38.0f + 30.0f * std::exp(-t / 0.1f))) * Envelope(t, 0.005f, 0.3f);
        out[i] = rumble + 0.8f * boom;
    }
}

/// A short sine blip at `hz` starting at `at`.
void Blip(std::vector<float>& out, float at, float hz, float seconds, float level, bool square = false) {
    const std::size_t start = static_cast<std::size_t>(std::max(0.0f, at) * kRate);
    // Cut to the buffer, so a blip that runs past a short clip is truncated, and one that starts
    // past the end adds nothing.
    const std::size_t end = std::min(out.size(), start + static_cast<std::size_t>(seconds * kRate));
    Phase phase;
    for (std::size_t i = start; i < end; ++i) {
        const float t = Seconds(i - start);
        // A straight fade to zero over the last 4 ms, because the envelope alone is still well
        // above zero when the blip stops. In a 30 ms blip it stands at 0.5 at 28 ms.
        const float fade = std::min(1.0f, (seconds - t) / 0.004f);
        const float p = phase.Step(hz);
        const float wave = square ? 0.5f * Square(p) + 0.5f * Sine(p) : Sine(p);
        out[i] += level * wave * Envelope(t, 0.001f, seconds * 0.6f) * std::max(0.0f, fade);
    }
}

void Tick(std::vector<float>& out, std::string_view name) {
    if (name == "HitMarker") {
        Blip(out, 0.0f, 3200.0f, 0.03f, 1.0f);
        Blip(out, 0.0f, 4700.0f, 0.02f, 0.5f);
    } else {
        Blip(out, 0.0f, 1800.0f, 0.025f, 1.0f, true);
        Blip(out, 0.01f, 900.0f, 0.02f, 0.4f);
    }
}

/// A bell-like note: a sine with a quieter, quicker overtone.
void Chime(std::vector<float>& out, float at, float hz, float decay, float level) {
    const std::size_t start = static_cast<std::size_t>(std::max(0.0f, at) * kRate);
    Phase a, b;
    for (std::size_t i = start; i < out.size(); ++i) {
        const float t = Seconds(i - start);
        // The overtone is not a whole multiple of the note, as in a struck bell; a plain harmonic
        // would sound more like an organ. Both ring on to the end of the clip.
        out[i] += level * (Sine(a.Step(hz)) * Envelope(t, 0.002f, decay) +
                           0.35f * Sine(b.Step(hz * 2.76f)) * Envelope(t, 0.001f, decay * 0.3f));
    }
}

void Coins(std::vector<float>& out) {
    Chime(out, 0.0f, 1975.0f, 0.06f, 0.8f);
    Chime(out, 0.06f, 2637.0f, 0.09f, 1.0f);
}

void Beep(std::vector<float>& out, std::string_view name, Noise& noise) {
    if (name == "BomberFuse") {
        // One beep a loop over a quiet hiss, so a looping fuse ticks steadily.
        OnePole high(3000.0f);
        // Sets the samples instead of adding to them, so it has to come before the blip.
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.08f * high.High(noise.Next());
        Blip(out, 0.01f, 1400.0f, 0.08f, 1.0f, true);
    } else if (name == "HealthFull") {
        Blip(out, 0.0f, 660.0f, 0.09f, 1.0f, true);
        Blip(out, 0.1f, 520.0f, 0.09f, 1.0f, true);
    } else {
        Blip(out, 0.0f, 1320.0f, 0.07f, 1.0f, true);
        Blip(out, 0.08f, 1760.0f, 0.09f, 1.0f, true);
    }
}

// Equal temperament around 440 Hz: 12 semitones double the pitch, so Note(3) is about 523 Hz and
// Note(-12) is 220 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

/// Notes one after another, each rung with a soft triangle tone and its octave.
void Melody(std::vector<float>& out, const std::vector<int>& notes, float noteSeconds, float lastRing) {
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const std::size_t start = static_cast<std::size_t>(static_cast<float>(k) * noteSeconds * kRate);
        const bool last = k + 1 == notes.size();
        // Each note rings under those that follow, but a decay under half the spacing keeps them
        // apart; the last one gets its own, longer ring.
        const float decay = last ? lastRing : noteSeconds * 0.45f;
        const float hz = Note(notes[k]);
        Phase a, b;
        for (std::size_t i = start; i < out.size(); ++i) {
            const float t = Seconds(i - start);
            out[i] += (0.8f * Triangle(a.Step(hz)) + 0.2f * Sine(b.Step(hz * 2.0f))) * Envelope(t, 0.01f, decay);
        }
    }
}

void RisingMelody(std::vector<float>& out, std::string_view name) {
    const float length = Seconds(out.size());
    const int root = static_cast<int>(HashOf(name) % 5u);  // each jingle in its own key
    // Up a major arpeggio, longer jingles go higher.
    std::vector<int> notes = {3 + root, 7 + root, 10 + root, 15 + root};
    if (length >= 2.5f) notes.insert(notes.end(), {19 + root, 22 + root, 27 + root});
    // The notes are squeezed so that they all start within the first half of the clip, leaving the
    // rest for the last to ring. A 1 second clip has four notes 0.125 s apart, a 3 second clip
    // seven about 0.214 s apart.
    Melody(out, notes, std::min(0.22f, length * 0.5f / static_cast<float>(notes.size())), length * 0.35f);
}

void FallingMelody(std::vector<float>& out, std::string_view name) {
    const float length = Seconds(out.size());
    const int root = static_cast<int>(HashOf(name) % 4u);
    // Down a minor line to the low root, slowly.
    std::vector<int> notes = {10 + root, 6 + root, 3 + root, -2 + root};
    if (length >= 2.5f) notes.insert(notes.end(), {-5 + root, -9 + root});
    // As in RisingMelody, but over up to 60 percent of the clip: 3 seconds holds six notes 0.3 s
    // apart.
    Melody(out, notes, std::min(0.35f, length * 0.6f / static_cast<float>(notes.size())), length * 0.3f);
}

void Whoosh(std::vector<float>& out, std::string_view name, Noise& noise) {
    const bool falling = EndsWith(name, "In");  // slowing down
    const float length = Seconds(out.size());
    Band band(800.0f, 2.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float u = Seconds(i) / length;
        const float sweep = falling ? 1.0f - u : u;
        band.Set(300.0f + 2500.0f * sweep, 2.0f);
        // The half sine opens and closes the sound at zero, loudest in the middle of the clip.
        out[i] = band.Pass(noise.Next()) * std::sin(kPi * u);
    }
}

void Swing(std::vector<float>& out, Noise& noise) {
    Band band(1500.0f, 3.0f);
    const float length = std::min(0.25f, Seconds(out.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Past a quarter of a second u stays at 1, where the half sine is practically zero, so a
        // longer clip is quiet after the swing.
        const float u = std::min(1.0f, Seconds(i) / length);
        band.Set(900.0f + 2200.0f * u, 3.0f);
        out[i] = band.Pass(noise.Next()) * std::sin(kPi * u);
    }
}

/// Vowel formants, by letter, for the voice-overs.
std::pair<float, float> Formants(char c) {
    // Setting bit 0x20 turns an ASCII capital into its small letter. A "y", which IsVowel also
    // accepts, takes the default formants.
    switch (c | 0x20) {
        case 'a': return {800.0f, 1200.0f};
        case 'e': return {500.0f, 1900.0f};
        case 'i': return {320.0f, 2300.0f};
        case 'o': return {500.0f, 900.0f};
        case 'u': return {350.0f, 800.0f};
        default: return {450.0f, 1500.0f};
    }
}

/// A quiet minor chord that swells and settles, each tone and each swell turning a whole
/// number of times over the clip, so its end runs on into its start when it loops.
void Pad(std::vector<float>& out) {
    struct Tone {
        int note;  // semitones from A4
        float level;
        int swells;  // over the whole clip
    };
    static constexpr Tone kTones[] = {{-24, 1.0f, 1}, {-17, 0.6f, 2}, {-12, 0.7f, 3}, {-9, 0.45f, 2}, {-5, 0.35f, 1}};
    const float length = Seconds(out.size());
    for (const Tone& tone : kTones) {
        // Rounds to whole turns, and to at least one for a very short clip. Over 2.5 seconds the
        // note at -17, 164.81 Hz, would turn 412.03 times; it is given 412, a change too small to
        // hear.
        const float cycles = std::max(1.0f, std::round(Note(tone.note) * length));
        const double hz = static_cast<double>(cycles) / static_cast<double>(length);
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Double precision because the angle grows with time: after two minutes it is in the
            // hundreds of thousands of radians, where a float's steps are coarse enough to add
            // noise to the tone.
            const double t = static_cast<double>(i) / static_cast<double>(kRate);
            const float swell = 0.65f + 0.35f * std::sin(kTwoPi * static_cast<float>(tone.swells) * Seconds(i) / length);
            out[i] += tone.level * swell * static_cast<float>(std::sin(2.0 * static_cast<double>(kPi) * hz * t));
        }
    }
}

bool IsVowel(char c) {
    const char l = static_cast<char>(c | 0x20);
    return l == 'a' || l == 'e' || l == 'i' || l == 'o' || l == 'u' || l == 'y';
}

/// A voice-over as a radio would carry it: one syllable per vowel of the name, the name's own
/// pitch and tune, through a narrow band with a little static and a squelch at both ends.
void Voice(std::vector<float>& out, std::string_view name, Noise& noise) {
    std::vector<char> vowels;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A run of vowels counts as one syllable and its first letter chooses the formants, so
        // "GoodJob" gives two, both "o". A name with no vowel still gets one syllable, from the
        // line below.
        if (IsVowel(name[i]) && (i == 0 || !IsVowel(name[i - 1]))) vowels.push_back(name[i]);
    }
    if (vowels.empty()) vowels.push_back('a');
    const std::uint32_t hash = HashOf(name);
    const float length = Seconds(out.size());
    const float speech = length * 0.8f;
    const float syllable = speech / static_cast<float>(vowels.size());
    // The hash gives each name a base pitch from 105 to 164 Hz.
    const float base = 105.0f + static_cast<float>(hash % 60u);
    // A step from -2 to 2, so each syllable moves up or down by as much as 16 percent of the base.
    // The cast to int comes before the subtraction, which would wrap round in unsigned arithmetic.
    const float tune = static_cast<float>(static_cast<int>((hash >> 8) % 5u) - 2) * 0.08f;
    Voicing voice;
    OnePole radioLow(3200.0f), radioHigh(350.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Speech starts 6 percent into the clip and takes 80 percent of it, which leaves a stretch
        // of bare static at both ends. Time is negative before it starts.
        const float t = Seconds(i) - length * 0.06f;
        float sample = 0.0f;
        if (t >= 0.0f && t < speech) {
            // Rounding in the division can give an index one past the last vowel just before the
            // speech ends, so it is held to the last.
            const std::size_t k = std::min(vowels.size() - 1, static_cast<std::size_t>(t / syllable));
            const float local = t - static_cast<float>(k) * syllable;
            const auto [f1, f2] = Formants(vowels[k]);
            const float hz = base * (1.0f + tune * static_cast<float>(k) - 0.1f * t / speech);
            const float shape = std::sin(kPi * std::min(1.0f, local / syllable));
            // A consonant's hiss at the start of each syllable.
            const float hiss = local < 0.04f ? 0.6f * noise.Next() : 0.0f;
            sample = shape * voice.Next(hz, f1, f2, 0.15f, noise) + hiss * shape;
        }
        // Louder static for the first 30 ms and the last 50 ms, faint static between. It is added
        // before the radio filters, so it is narrowed along with the voice.
        const float squelch = (Seconds(i) < 0.03f || Seconds(i) > length - 0.05f) ? 0.25f : 0.04f;
        sample += squelch * noise.Next();
        out[i] = radioHigh.High(radioLow.Low(sample));
    }
}

/// Scales the sound so its loudest sample is `peak`, and fades its very ends so it starts and
/// stops without a click.
void Finish(std::vector<float>& out, float peak) {
    // At most half the buffer, so the two fades never overlap. When this comes to zero the loop is
    // skipped, and with it the division by fade.
    const std::size_t fade = std::min(out.size() / 2, static_cast<std::size_t>(0.002f * kRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    float loudest = 0.0f;
    // Measured after the fades, because a click or shot may have its loudest sample in the first 2
    // ms; measured earlier, the result would end up below the peak.
    for (float s : out) loudest = std::max(loudest, std::abs(s));
    // A silent buffer would divide by zero, and an infinite peak would turn samples into NaN, so
    // both are left unscaled.
    if (loudest <= 0.0f || !std::isfinite(loudest)) return;
    const float scale = peak / loudest;
    for (float& s : out) s *= scale;
}

// The final loudness of each kind against the others. Levels inside the builders only balance the
// layers of one sound, so this is the place to make a kind louder or quieter. Reloads, thuds,
// barks, growls and swings take the default.
float PeakOf(SoundKind kind) {
    switch (kind) {
        case SoundKind::PistolShot:
        case SoundKind::SmgShot:
        case SoundKind::RifleShot:
        case SoundKind::SniperShot:
        case SoundKind::ShotgunShot:
        case SoundKind::MachineGunShot:
        case SoundKind::Explosion: return 0.9f;
        case SoundKind::Voice:
        case SoundKind::Grunt: return 0.7f;
        case SoundKind::RisingMelody:
        case SoundKind::FallingMelody:
        case SoundKind::Whoosh: return 0.5f;
        case SoundKind::Pad: return 0.35f;
        case SoundKind::Tick:
        case SoundKind::DryClick:
        case SoundKind::Beep:
        case SoundKind::Chime:
        case SoundKind::Coins: return 0.45f;
        default: return 0.7f;
    }
}

}  // namespace

// The tests run from specific to general and are case sensitive. The "Fire" and "Reload" endings
// are tried first, so a table entry with such an ending would never be reached; a name that
// matches nothing is taken as a spoken line.
SoundKind KindOfClip(std::string_view name) {
    if (EndsWith(name, "Fire")) {
        const std::string_view gun = name.substr(0, name.size() - 4);
        if (gun == "M1991") return SoundKind::PistolShot;
        if (gun == "MP5" || gun == "SMG") return SoundKind::SmgShot;
        if (gun == "AK47" || gun == "SCRifle") return SoundKind::RifleShot;
        if (gun == "Sniper") return SoundKind::SniperShot;
        if (gun == "ShotGun") return SoundKind::ShotgunShot;
        if (gun == "Knife") return SoundKind::Swing;
        return SoundKind::MachineGunShot;  // MachineGun, HMG and any other heavy gun
    }
    if (EndsWith(name, "Reload")) return SoundKind::Reload;
    struct Named {
        std::string_view name;
        SoundKind kind;
    };
    static constexpr Named kNamed[] = {
        {"Empty", SoundKind::DryClick},
        {"Jump", SoundKind::Thud},
        {"CheckpointPunch", SoundKind::Thud},
        {"PainLittle", SoundKind::Grunt},
        {"PainBig", SoundKind::Grunt},
        {"PainDrown", SoundKind::Grunt},
        {"Die", SoundKind::Grunt},
        {"DieDrown", SoundKind::Grunt},
        {"DogBark", SoundKind::Bark},
        {"DogAttack", SoundKind::Growl},
        {"Explosion", SoundKind::Explosion},
        {"ButtonClick", SoundKind::Tick},
        {"HitMarker", SoundKind::Tick},
        {"Coins", SoundKind::Coins},
        {"Pickupbeep", SoundKind::Beep},
        {"HealthFull", SoundKind::Beep},
        {"BomberFuse", SoundKind::Beep},
        {"HealthPickup", SoundKind::Chime},
        {"PickupHealth", SoundKind::Chime},
        {"SlowMotionIn", SoundKind::Whoosh},
        {"SlowMotionOut", SoundKind::Whoosh},
        {"CheckpointSlide", SoundKind::Whoosh},
        {"Victory", SoundKind::RisingMelody},
        {"LevelSuccess", SoundKind::RisingMelody},
        {"MissionComplete", SoundKind::RisingMelody},
        {"OnSuccess", SoundKind::RisingMelody},
        {"Defeat", SoundKind::FallingMelody},
        {"LevelFail", SoundKind::FallingMelody},
        {"OnFail", SoundKind::FallingMelody},
        {"MenuMusic", SoundKind::Pad},
        {"AdvertMusic", SoundKind::Pad},
        {"Purchase", SoundKind::Chime},
        {"RewardClaim", SoundKind::RisingMelody},
    };
    for (const Named& named : kNamed) {
        if (named.name == name) return named.kind;
    }
    // Looked for anywhere in the name, and only after the exact names, so a table entry containing
    // "Step" would win over it.
    if (name.find("Step") != std::string_view::npos) return SoundKind::Thud;  // footsteps
    return SoundKind::Voice;
}

std::vector<float> SynthesizeClip(std::string_view name, float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return {};
    // The buffer starts as zeros, which builders such as Click, Blip, Chime, Melody and Pad rely
    // on because they add into it. Rounding can give no samples at all for a length under half a
    // sample, hence the test below; past it, builders can divide by the clip's length.
    std::vector<float> out(static_cast<std::size_t>(std::lround(std::min(seconds, kLongestSeconds) * kRate)), 0.0f);
    if (out.empty()) return out;
    Noise noise(HashOf(name));
    const SoundKind kind = KindOfClip(name);
    // There is no default case: a new SoundKind needs a line here, or its buffer stays silent.
    switch (kind) {
        case SoundKind::PistolShot:
        case SoundKind::SmgShot:
        case SoundKind::RifleShot:
        case SoundKind::SniperShot:
        case SoundKind::ShotgunShot:
        case SoundKind::MachineGunShot: Shot(out, kind, noise); break;
        case SoundKind::Swing: Swing(out, noise); break;
        case SoundKind::Reload: Reload(out, noise); break;
        case SoundKind::DryClick: Click(out, 0.0f, 1.0f, 0.6f, noise); break;
        case SoundKind::Thud: Thud(out, noise); break;
        case SoundKind::Grunt: Grunt(out, name, noise); break;
        case SoundKind::Bark: Bark(out, noise); break;
        case SoundKind::Growl: Growl(out, noise); break;
        case SoundKind::Explosion: Explosion(out, noise); break;
        case SoundKind::Tick: Tick(out, name); break;
        case SoundKind::Coins: Coins(out); break;
        case SoundKind::Beep: Beep(out, name, noise); break;
        case SoundKind::Chime:
            // Three notes of a major chord, about 523, 659 and 784 Hz, 0.1 s apart, with the last
            // ringing twice as long.
            Chime(out, 0.0f, Note(3), 0.12f, 0.8f);
            Chime(out, 0.1f, Note(7), 0.12f, 0.8f);
            Chime(out, 0.2f, Note(10), 0.25f, 1.0f);
            break;
        case SoundKind::Whoosh: Whoosh(out, name, noise); break;
        case SoundKind::RisingMelody: RisingMelody(out, name); break;
        case SoundKind::FallingMelody: FallingMelody(out, name); break;
        case SoundKind::Pad: Pad(out); break;
        case SoundKind::Voice: Voice(out, name, noise); break;
    }
    Finish(out, PeakOf(kind));
    return out;
}

}  // namespace platform
