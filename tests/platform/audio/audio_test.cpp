// Audio sources and the listener: when a sound ends, what is recorded as heard, and which
// clock a sound follows.

#include "platform/audio/audio.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

class AudioTest : public EngineTest {
protected:
    AudioTest() { LiveScene(); }

    /// A source on a new object, holding `clip`, not started.
    AudioSource* Source(ClipRef clip, const std::string& name = "Speaker") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }

    /// The frame (counted from now) after which the source has stopped; -1 if it never did.
    int FramesUntilStopped(const AudioSource& source, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Frame();
            if (!source.IsPlaying()) return frame;
        }
        return -1;
    }

    ClipRef second = MakeClip("click", 1.0f);
};

TEST_F(AudioTest, ClipEndsWhenItsLengthHasPassedAtThePitch) {
    struct Case {
        float pitch;
        float length;
        int stopsAfter;  // frames of 1/60 s
    };
    const Case cases[] = {
        {1.0f, 1.0f, 60},  {2.0f, 1.0f, 30},   // twice as fast, half the time
        {0.5f, 1.0f, 120}, {-1.0f, 1.0f, 60},  // backwards from the end
        {1.0f, 0.0f, 1},                       // an empty clip is over at the first step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + " length " + std::to_string(c.length));
        AudioSource* source = Source(MakeClip("voice", c.length));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(FramesUntilStopped(*source, 200), c.stopsAfter);
        EXPECT_EQ(source->Time(), 0.0f);  // rewound
    }
}

TEST_F(AudioTest, LoopingKeepsPlayingAndWrapsItsPosition) {
    AudioSource* source = Source(second);
    source->loop = true;
    source->Play();
    engine.Frames(150);  // 2.5 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);

    // A looping clip with no length stays put rather than dividing by zero.
    AudioSource* empty = Source(MakeClip("silence", 0.0f), "Empty");
    empty->loop = true;
    empty->Play();
    engine.Frames(3);
    EXPECT_TRUE(empty->IsPlaying());
    EXPECT_EQ(empty->Time(), 0.0f);
}

TEST_F(AudioTest, SoundFollowsRealTimeWhileTheGameIsFrozen) {
    engine.time.SetTimeScale(0.0f);
    AudioSource* source = Source(second);
    source->Play();
    EXPECT_EQ(FramesUntilStopped(*source, 200), 60);
    EXPECT_EQ(engine.time.time, 0.0);
}

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolumeAndDoNotTouchTheClip) {
    AudioSource* source = Source(MakeClip("music", 10.0f));
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(MakeClip("bark", 0.5f), 0.6f);

    ASSERT_EQ(source->History().size(), 2u);
    const PlayRecord& music = source->History()[0];
    EXPECT_EQ(music.clip, "music");
    EXPECT_FALSE(music.oneShot);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    const PlayRecord* bark = source->LastPlayed();
    EXPECT_EQ(bark->clip, "bark");
    EXPECT_TRUE(bark->oneShot);
    EXPECT_FLOAT_EQ(bark->volume, 0.3f);  // the source's volume times the shot's scale
    EXPECT_EQ(source->Clip()->name, "music");
    EXPECT_EQ(source->OneShotsPlaying(), 1);

    engine.Frames(30);
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    EXPECT_TRUE(source->IsPlaying());

    // One-shots alone never count as playing the source.
    AudioSource* quiet = Source(nullptr, "Quiet");
    quiet->PlayOneShot(second, 1.0f);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_EQ(quiet->OneShotsPlaying(), 1);
    quiet->PlayOneShot(nullptr, 1.0f);
    EXPECT_EQ(quiet->History().size(), 1u);
    EXPECT_TRUE(Logged("was given no clip"));
}

TEST_F(AudioTest, StopIsImmediateAndPauseHoldsThePosition) {
    AudioSource* source = Source(MakeClip("music", 10.0f));
    source->Play();
    source->PlayOneShot(second);
    engine.Frames(30);

    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    engine.Frames(60);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    EXPECT_EQ(source->OneShotsPlaying(), 1);
    source->UnPause();
    engine.Frames(30);
    EXPECT_NEAR(source->Time(), 1.0f, 1e-4f);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(source->OneShotsPlaying(), 0);

    // Putting on another clip cuts the playing one off: one source, one sound at a time.
    source->Play();
    source->SetClip(second);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, OnlyAnActiveEnabledSourcePlaysAndLeavingThatStateStopsIt) {
    AudioSource* source = Source(second);
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(second);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->History().empty());
    EXPECT_TRUE(Logged("is not active and enabled; Play ignored"));

    // Enabling a source that plays on awake plays its clip: that is how a label's typing sound
    // starts.
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->History().size(), 1u);

    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->playOnAwake = false;
    source->GetGameObject().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());

    // A source made at run time has no clip yet, so playing on awake plays nothing.
    AudioSource* fresh = GameObject::Create("Fresh")->AddComponent<AudioSource>();
    EXPECT_FALSE(fresh->IsPlaying());
    EXPECT_TRUE(fresh->History().empty());
}

TEST_F(AudioTest, SettingsAreClampedAndHistoryKeepsTheLatest) {
    AudioSource* source = Source(second);
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-0.5f);
    EXPECT_EQ(source->Volume(), 0.0f);
    source->SetPitch(7.0f);
    EXPECT_EQ(source->Pitch(), 3.0f);
    source->SetPitch(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source->Pitch(), 3.0f);
    source->SetSpatialBlend(2.0f);
    EXPECT_EQ(source->SpatialBlend(), 1.0f);
    source->SetTime(5.0f);
    EXPECT_EQ(source->Time(), 1.0f);  // within the clip
    EXPECT_EQ(MakeClip("odd", -2.0f)->length, 0.0f);

    const std::size_t plays = AudioSource::kHistoryLength + 5;
    for (std::size_t i = 0; i < plays; ++i) source->PlayOneShot(MakeClip(std::to_string(i), 1.0f));
    ASSERT_EQ(source->History().size(), AudioSource::kHistoryLength);
    EXPECT_EQ(source->History().front().clip, "5");
    EXPECT_EQ(source->LastPlayed()->clip, std::to_string(plays - 1));
}

TEST_F(AudioTest, CopyTakesTheSettingsButNotWhatWasPlaying) {
    AudioSource* source = Source(second);
    source->SetVolume(0.25f);
    source->loop = true;
    source->playOnAwake = false;
    source->Play();
    GameObject* copy = Instantiate(source->GetGameObject());
    AudioSource* twin = copy->GetComponent<AudioSource>();
    EXPECT_EQ(twin->Clip(), second);
    EXPECT_EQ(twin->Volume(), 0.25f);
    EXPECT_TRUE(twin->loop);
    EXPECT_FALSE(twin->IsPlaying());
    EXPECT_TRUE(twin->History().empty());
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndPauseHoldsEverySource) {
    AudioSystem& listener = Audio();
    struct Case {
        float asked;
        float kept;
    };
    for (const Case c : {Case{0.4f, 0.4f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f},
                         Case{std::numeric_limits<float>::infinity(), 0.0f}}) {
        listener.SetVolume(c.asked);
        EXPECT_EQ(listener.Volume(), c.kept) << "asked " << c.asked;
    }
    EXPECT_EQ(engine.log.ErrorCount(), 1u);  // the infinite one

    AudioSource* source = Source(second);
    source->Play();
    engine.Frames(30);
    listener.SetPaused(true);
    engine.Frames(120);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    listener.SetPaused(false);
    EXPECT_EQ(FramesUntilStopped(*source, 200), 30);
}

TEST_F(AudioTest, SourcesAreReachableByOperationName) {
    AudioSource* source = Source(second);
    EXPECT_EQ(source->CallOperation("Play"), CallStatus::Ok);
    EXPECT_TRUE(source->IsPlaying());
    source->GetGameObject().SendMessage("Stop");
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace platform::test
