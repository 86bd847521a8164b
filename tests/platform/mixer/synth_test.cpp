// The sounds made from clip names: each kind of clip gets its own character, at the clip's
// length, the same every run, never silent and never clipping.

#include "platform/mixer/bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform::test {
namespace {

float Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

/// How often the wave crosses zero per second over [from, to): higher is brighter (or higher).
float Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return static_cast<float>(crossings) * kSoundRate / static_cast<float>(to - from);
}

/// Seconds until `share` of the sound's energy has gone by.
float EnergyTime(const std::vector<float>& s, double share) {
    double total = 0.0;
    for (float x : s) total += static_cast<double>(x) * x;
    double sum = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (sum >= share * total) return static_cast<float>(i) / kSoundRate;
    }
    return static_cast<float>(s.size()) / kSoundRate;
}

TEST(SynthTest, EveryKindIsMadeAtItsLengthAudibleAndBelowFullScale) {
    struct Case {
        const char* name;
        float seconds;
        SoundKind kind;
    };
    const Case cases[] = {
        {"M1991Fire", 0.3f, SoundKind::PistolShot},     {"MP5Fire", 0.3f, SoundKind::SmgShot},
        {"AK47Fire", 0.3f, SoundKind::RifleShot},       {"SniperFire", 0.3f, SoundKind::SniperShot},
        {"ShotGunFire", 0.3f, SoundKind::ShotgunShot},  {"HMGFire", 0.3f, SoundKind::MachineGunShot},
        {"KnifeFire", 0.3f, SoundKind::Swing},          {"AK47Reload", 2.5f, SoundKind::Reload},
        {"Empty", 0.2f, SoundKind::DryClick},           {"Jump", 0.4f, SoundKind::Thud},
        {"PainDrown", 0.7f, SoundKind::Grunt},          {"DogBark", 0.8f, SoundKind::Bark},
        {"DogAttack", 0.6f, SoundKind::Growl},          {"Explosion", 1.8f, SoundKind::Explosion},
        {"HitMarker", 0.1f, SoundKind::Tick},           {"Coins", 0.3f, SoundKind::Coins},
        {"BomberFuse", 0.5f, SoundKind::Beep},          {"HealthPickup", 0.6f, SoundKind::Chime},
        {"SlowMotionIn", 0.8f, SoundKind::Whoosh},      {"Victory", 4.0f, SoundKind::RisingMelody},
        {"LevelFail", 3.0f, SoundKind::FallingMelody},  {"MissionAccomplished", 2.0f, SoundKind::Voice},
        {"Headshot", 1.0f, SoundKind::Voice},           {"MenuMusic", 4.0f, SoundKind::Pad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindOfClip(c.name), c.kind);
        const std::vector<float> sound = SynthesizeClip(c.name, c.seconds);
        EXPECT_EQ(sound.size(), static_cast<std::size_t>(std::lround(c.seconds * kSoundRate)));
        EXPECT_EQ(sound, SynthesizeClip(c.name, c.seconds));  // the same every time
        float peak = 0.0f;
        for (float s : sound) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LT(peak, 1.0f);
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(Rms(sound), 0.005f);
        // Starts and ends at rest, so neither a start nor a loop clicks.
        EXPECT_EQ(sound.front(), 0.0f);
        EXPECT_LT(std::abs(sound.back()), 0.01f);
    }
}

TEST(SynthTest, KindsSoundApart) {
    const std::vector<float> pistol = SynthesizeClip("M1991Fire", 0.3f);
    const std::vector<float> heavy = SynthesizeClip("HMGFire", 0.3f);
    const std::vector<float> sniper = SynthesizeClip("SniperFire", 0.3f);
    const std::size_t blast = kSoundRate / 20;
    // The pistol is bright next to the machine gun's deep blast, and over sooner than the
    // sniper's boom.
    EXPECT_GT(Crossings(pistol, 0, blast), 2.0f * Crossings(heavy, 0, blast));
    EXPECT_GT(EnergyTime(sniper, 0.9), 2.0f * EnergyTime(pistol, 0.9));

    // A won jingle climbs, a lost one falls: its first note against its fourth.
    const std::vector<float> up = SynthesizeClip("LevelSuccess", 3.0f);
    const std::vector<float> down = SynthesizeClip("LevelFail", 3.0f);
    const auto note = [](const std::vector<float>& s, float from, float to) {
        return Crossings(s, static_cast<std::size_t>(from * kSoundRate), static_cast<std::size_t>(to * kSoundRate));
    };
    EXPECT_GT(note(up, 0.66f, 0.76f), 1.5f * note(up, 0.02f, 0.12f));
    EXPECT_LT(note(down, 0.92f, 1.1f), 0.7f * note(down, 0.02f, 0.2f));

    // Voice-overs are told apart by name, not only by length.
    const std::vector<float> ready = SynthesizeClip("GetReady", 1.5f);
    const std::vector<float> go = SynthesizeClip("LetsGo", 1.5f);
    double dot = 0.0;
    for (std::size_t i = 0; i < ready.size(); ++i) dot += static_cast<double>(ready[i]) * go[i];
    const double likeness = dot / (Rms(ready) * Rms(go) * static_cast<double>(ready.size()));
    EXPECT_LT(std::abs(likeness), 0.5);
}

TEST(SynthTest, BankMakesEachNameAndLengthOnce) {
    SoundBank bank;
    EXPECT_EQ(bank.Samples("Coins", 0.3f).size(), 14400u);
    EXPECT_EQ(bank.Samples(AudioClip{"Coins", 0.3f}).size(), 14400u);
    EXPECT_EQ(bank.Size(), 1u);
    EXPECT_EQ(bank.Samples("Coins", 0.5f).size(), 24000u);  // the same name, another length
    EXPECT_TRUE(bank.Samples("Silence", 0.0f).empty());
    EXPECT_EQ(bank.Size(), 3u);
}

}  // namespace
}  // namespace platform::test
