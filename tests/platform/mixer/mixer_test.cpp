// What the mixer makes of the engine's sources, frame by frame: a sound at its volume and place,
// silence where the source or the listener says so, one-shots to their end, the voice limit and
// the limiter. A frame is 1/60 s, 800 stereo frames at the mixer's rate.

#include "platform/mixer/mixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr std::size_t kChunk = 800;

class MixerTest : public EngineTest {
protected:
    MixerTest() {
        LiveScene();
        // The ear at the origin, looking down +z with +x on its right.
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
    }

    AudioSource* Source(const std::string& name, Vec3 at = Vec3::Zero(), float blend = 0.0f) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetPosition(at);
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->SetSpatialBlend(blend);
        return source;
    }

    /// Runs a frame and mixes it: the chunk's left and right channels.
    struct Chunk {
        std::vector<float> left, right;
        float Peak() const {
            float peak = 0.0f;
            for (std::size_t i = 0; i < left.size(); ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
            return peak;
        }
        float Energy(const std::vector<float>& channel) const {
            double sum = 0.0;
            for (float s : channel) sum += static_cast<double>(s) * s;
            return static_cast<float>(sum);
        }
    };
    Chunk Frame() {
        engine.Frame();
        const std::span<const float> mixed = mixer.Mix(Camera::Main(), kFrame);
        Chunk chunk;
        for (std::size_t i = 0; i + 1 < mixed.size(); i += 2) {
            chunk.left.push_back(mixed[i]);
            chunk.right.push_back(mixed[i + 1]);
        }
        return chunk;
    }

    /// The chunk is `volume` times the clip's sound from sample `from` on, in both ears.
    static testing::AssertionResult Plays(const Chunk& chunk, const std::vector<float>& sound, std::size_t from,
                                          float volume, double step = 1.0) {
        if (chunk.left.size() != kChunk) return testing::AssertionFailure() << chunk.left.size() << " frames";
        for (std::size_t i = 0; i < kChunk; ++i) {
            const double at = static_cast<double>(from) + step * static_cast<double>(i);
            const auto first = static_cast<std::size_t>(at) % sound.size();
            const float expected = volume * sound[first];
            if (std::abs(chunk.left[i] - expected) > 1e-4f || std::abs(chunk.right[i] - expected) > 1e-4f)
                return testing::AssertionFailure() << "frame " << i << ": " << chunk.left[i] << ", "
                                                   << chunk.right[i] << " for " << expected;
        }
        return testing::AssertionSuccess();
    }
    static bool Silent(const Chunk& chunk) { return chunk.Peak() == 0.0f; }

    AudioMixer mixer{engine};
    ClipRef tune = MakeClip("Victory", 4.0f);
    const std::vector<float>& TuneSound() { return mixer.Bank().Samples(*tune); }
};

TEST_F(MixerTest, SourceIsHeardAtItsVolumeUnlessSomethingSilencesIt) {
    struct Case {
        const char* what;
        float volume;
        bool mute, paused, listenerPaused;
        float listener;
        float heard;
        bool ownVolume = false;
    };
    const Case cases[] = {
        {"full", 1.0f, false, false, false, 1.0f, 1.0f},
        {"half volume", 0.5f, false, false, false, 1.0f, 0.5f},
        {"half listener", 1.0f, false, false, false, 0.5f, 0.5f},
        {"muted", 1.0f, true, false, false, 1.0f, 0.0f},
        {"paused", 1.0f, false, true, false, 1.0f, 0.0f},
        {"listener paused", 1.0f, false, false, true, 1.0f, 0.0f},
        {"listener silent", 1.0f, false, false, false, 0.0f, 0.0f},
        {"listener silent, its own volume", 0.5f, false, false, false, 0.0f, 0.5f, true},
        {"listener paused, its own volume", 1.0f, false, false, true, 0.5f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* source = Source(c.what);
        source->SetClip(tune);
        source->loop = true;
        source->Play();
        EXPECT_TRUE(Plays(Frame(), TuneSound(), 0, 1.0f));
        // The case's setting comes on; a change of level glides over one frame.
        source->SetVolume(c.volume);
        source->mute = c.mute;
        source->ignoreListenerVolume = c.ownVolume;
        if (c.paused) source->Pause();
        Audio().SetVolume(c.listener);
        Audio().SetPaused(c.listenerPaused);
        const bool held = c.paused || c.listenerPaused;
        if (held) EXPECT_TRUE(Silent(Frame()));  // holding is at once
        else Frame();
        const Chunk third = Frame();
        if (c.heard == 0.0f) EXPECT_TRUE(Silent(third));
        else EXPECT_TRUE(Plays(third, TuneSound(), 2 * kChunk, c.heard));
        // Let go, it goes on from where it was held.
        source->SetVolume(1.0f);
        source->UnPause();
        source->mute = false;
        Audio().SetPaused(false);
        Audio().SetVolume(1.0f);
        Frame();
        EXPECT_TRUE(Plays(Frame(), TuneSound(), (held ? 2 : 4) * kChunk, 1.0f));
        source->Stop();
    }
}

TEST_F(MixerTest, MainClipFollowsTheSourcesPositionPitchAndEnd) {
    AudioSource* source = Source("Speaker");
    source->SetClip(tune);
    source->loop = true;
    source->Play();
    Frame();
    source->SetTime(1.0f);  // a jump: the mixer goes with it
    EXPECT_TRUE(Plays(Frame(), TuneSound(), kSoundRate, 1.0f));
    source->SetPitch(2.0f);
    Frame();
    EXPECT_TRUE(Plays(Frame(), TuneSound(), kSoundRate + 3 * kChunk, 1.0f, 2.0));

    // A clip that does not loop plays to its end once; the one after it plays out too.
    const ClipRef coins = MakeClip("Coins", 0.3f);
    const std::vector<float>& sound = mixer.Bank().Samples(*coins);
    source->SetPitch(1.0f);
    source->loop = false;
    source->SetClip(coins);
    source->Play();
    for (std::size_t k = 0; k * kChunk < sound.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_TRUE(Plays(Frame(), sound, k * kChunk, 1.0f));
    }
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Silent(Frame()));
    EXPECT_EQ(mixer.Voices(), 0);
    // Backwards, from its end.
    source->SetPitch(-1.0f);
    source->Play();
    EXPECT_TRUE(Plays(Frame(), sound, sound.size(), 1.0f, -1.0));
}

TEST_F(MixerTest, OneShotPlaysToItsEndOnceAndStopCutsIt) {
    AudioSource* source = Source("Gun");
    const ClipRef tick = MakeClip("HitMarker", 0.1f);  // six frames
    const std::vector<float>& sound = mixer.Bank().Samples(*tick);
    source->PlayOneShot(tick, 0.5f);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_TRUE(Plays(Frame(), sound, k * kChunk, 0.5f));
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(Silent(Frame()));
    EXPECT_EQ(mixer.Voices(), 0);

    // A long one-shot and the looping clip under it both go at Stop.
    source->SetClip(tune);
    source->loop = true;
    source->Play();
    source->PlayOneShot(MakeClip("Explosion", 2.0f));
    EXPECT_GT(Frame().Peak(), 0.0f);
    EXPECT_EQ(mixer.Voices(), 2);
    source->Stop();
    EXPECT_TRUE(Silent(Frame()));
    EXPECT_EQ(mixer.Voices(), 0);
    // Switching the source's object off is a Stop too.
    source->Play();
    Frame();
    source->GetGameObject().SetActive(false);
    EXPECT_TRUE(Silent(Frame()));
}

TEST_F(MixerTest, DistanceSoftensAndTheSideIsHeard) {
    const auto heard = [&](Vec3 at, float blend) {
        AudioSource* source = Source("Speaker", at, blend);
        source->SetClip(tune);
        source->loop = true;
        source->Play();
        Frame();
        const Chunk chunk = Frame();
        Destroy(&source->GetGameObject());
        Frame();
        return std::pair(chunk.Energy(chunk.left), chunk.Energy(chunk.right));
    };
    const auto [nearLeft, nearRight] = heard({0, 0, 2}, 1.0f);
    const auto [farLeft, farRight] = heard({0, 0, 40}, 1.0f);
    EXPECT_NEAR(nearLeft, nearRight, 1e-3f * nearLeft);  // straight ahead
    EXPECT_LT(farLeft, 0.05f * nearLeft);
    EXPECT_GT(farLeft, 0.0f);
    EXPECT_EQ(heard({0, 0, 500}, 1.0f).first, 0.0f);  // out of earshot

    const auto [rightLeft, rightRight] = heard({3, 0, 0}, 1.0f);
    EXPECT_EQ(rightLeft, 0.0f);
    EXPECT_NEAR(rightRight, nearRight, 1e-3f * nearRight);
    const auto [leftLeft, leftRight] = heard({-3, 0, 1}, 0.5f);  // half placed: both ears, more in the left
    EXPECT_GT(leftLeft, 2.0f * leftRight);
    EXPECT_GT(leftRight, 0.0f);
    // Flat sounds ignore where they are.
    const auto [flatLeft, flatRight] = heard({-50, 0, 0}, 0.0f);
    EXPECT_EQ(flatLeft, flatRight);
    EXPECT_NEAR(flatLeft, nearLeft, 1e-3f * nearLeft);
}

TEST_F(MixerTest, VoicesPastTheLimitAreTheQuietestAndAreLeftOut) {
    const ClipRef other = MakeClip("LevelSuccess", 4.0f);
    const std::vector<float>& otherSound = mixer.Bank().Samples(*other);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        sources.push_back(Source("Loud" + std::to_string(i)));
        sources.back()->SetClip(tune);
        sources.back()->loop = true;
        sources.back()->SetVolume(0.02f);
        sources.back()->Play();
    }
    AudioSource* quiet = Source("Quiet");
    quiet->SetClip(other);
    quiet->loop = true;
    quiet->SetVolume(0.01f);
    quiet->Play();
    EXPECT_TRUE(Plays(Frame(), TuneSound(), 0, 0.02f * AudioMixer::kMaxVoices));
    EXPECT_EQ(mixer.VoicesHeard(), AudioMixer::kMaxVoices);
    EXPECT_EQ(mixer.VoicesDropped(), 1);

    // Louder now than each of the others: one of those gives way instead.
    quiet->SetVolume(0.03f);
    Frame();
    const Chunk chunk = Frame();
    EXPECT_EQ(mixer.VoicesDropped(), 1);
    for (std::size_t i = 0; i < kChunk; ++i) {
        const float expected = 0.02f * (AudioMixer::kMaxVoices - 1) * TuneSound()[2 * kChunk + i] +
                               0.03f * otherSound[2 * kChunk + i];
        ASSERT_NEAR(chunk.left[i], expected, 1e-4f) << i;
    }
}

TEST_F(MixerTest, ABurstOfFireNeverClips) {
    const ClipRef shot = MakeClip("HMGFire", 0.3f);
    std::vector<AudioSource*> guns;
    for (int i = 0; i < 48; ++i) guns.push_back(Source("Gun" + std::to_string(i)));
    float peak = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        for (AudioSource* gun : guns) {
            if (frame % 3 == 0) gun->PlayOneShot(shot);
        }
        const Chunk chunk = Frame();
        peak = std::max(peak, chunk.Peak());
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);  // held back, not silenced
}

TEST_F(MixerTest, ABurstOfFireNeverDropsTheMusic) {
    AudioSource* music = Source("Music");
    music->SetClip(tune);
    music->loop = true;
    music->SetVolume(0.05f);
    music->Play();
    const ClipRef shot = MakeClip("AK47Fire", 1.0f);
    std::vector<AudioSource*> guns;
    for (int i = 0; i < 40; ++i) guns.push_back(Source("Gun" + std::to_string(i)));
    for (int frame = 0; frame < 6; ++frame) {
        for (AudioSource* gun : guns) gun->PlayOneShot(shot);
        Frame();
        // The quiet music is heard through all of it; of the shots only the newest copies.
        EXPECT_EQ(mixer.VoicesHeard(), 1 + AudioMixer::kMaxSameSound) << frame;
        EXPECT_EQ(mixer.VoicesDropped(), mixer.Voices() - 1 - AudioMixer::kMaxSameSound) << frame;
    }
    // Another sound is heard beside the burst, up to the limit.
    const ClipRef blast = MakeClip("Explosion", 2.0f);
    guns[0]->PlayOneShot(blast);
    Frame();
    EXPECT_EQ(mixer.VoicesHeard(), 2 + AudioMixer::kMaxSameSound);
}

}  // namespace
}  // namespace platform::test
