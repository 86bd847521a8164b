// The game's sound table against the sound archive, and a shipped level heard through the mixer
// as the player plays it: the place's ambience, steps, the shot and where it lands, a soldier's
// death, each from the game's own events, and the shot loud in the mixed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "content/shipped_scene.h"
#include "content/sound_table.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/mixer/library.h"
#include "platform/mixer/mixer.h"
#include "platform/view/camera.h"

namespace {

TEST(GameSoundTable, NamesOnlyRecordingsTheArchiveHoldsAndEachDecodes) {
    std::string error;
    auto archive = platform::Archive::Open(platform::SoundArchivePath(""), error);
    if (!archive) GTEST_SKIP() << "no sound archive here: " << error;
    std::set<std::string> entries;
    for (const auto& [clip, sound] : content::GameSounds()) {
        EXPECT_TRUE(!sound.entries.empty() || !sound.speech.empty()) << clip << " has no sound";
        for (const std::string& entry : sound.entries) {
            EXPECT_TRUE(archive->Contains(entry)) << clip << ": " << entry << " is not in " << archive->Path();
            entries.insert(entry);
        }
    }
    for (const std::string& entry : entries) {
        std::vector<std::uint8_t> bytes;
        std::vector<float> samples;
        ASSERT_TRUE(archive->Read(entry, bytes, error)) << error;
        ASSERT_TRUE(platform::SoundLibrary::DecodeVorbis(bytes, samples, error)) << entry << ": " << error;
        EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 0.01f) << entry << " is silent";
    }
}

class LevelSound : public ::testing::Test {
protected:
    LevelSound()
        : session(Options()),
          runner(session, out, err),
          library(content::GameSounds(), platform::SoundArchivePath(""), log),
          mixer(session.Engine(), &library) {}

    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.manualClock = true;
        return options;
    }

    void Run(std::string_view text) { ASSERT_TRUE(runner.RunText(text, "sound.scn")) << err.str(); }

    /// Runs `frames` frames (or until `done` holds), each mixed as the window mixes it; what
    /// every source started on the way goes into `started`. Returns the loudest sample.
    template <typename Done>
    float Play(int frames, Done done) {
        float peak = 0.0f;
        for (int i = 0; i < frames && !done(); ++i) {
            platform::Engine& engine = session.Engine();
            const double before = engine.time.realtimeSinceStartup;
            Run("frames 1");
            for (const auto& source : engine.Get<platform::AudioSystem>().Sources()) {
                if (!source) continue;
                for (const platform::PlayRecord& record : source->History())
                    if (record.at >= before) started.insert(record.clip);
            }
            for (float s : mixer.Mix(platform::Camera::Main(), 1.0 / 60.0)) peak = std::max(peak, std::abs(s));
        }
        return peak;
    }
    float Play(int frames) {
        return Play(frames, [] { return false; });
    }

    std::ostringstream out, err;
    app::Session session;
    app::ScenarioRunner runner;
    platform::Log log;
    platform::SoundLibrary library;
    platform::AudioMixer mixer;
    std::set<std::string> started;
};

TEST_F(LevelSound, TheGamesEventsAreHeardAndAShotStandsOutOfTheMix) {
    Run("mode career 0\nload DesertOutpost\n");
    const float ambience = Play(30);
    EXPECT_TRUE(started.contains("AmbienceDesert"));
    EXPECT_GT(ambience, 0.0f) << "the place is heard before anything happens";

    // Eyes on the ground a few steps ahead, where the bullet lands.
    Run("axis \"Mouse Y\" -3");
    Play(10);
    Run("axis \"Mouse Y\" 0");
    Play(2);
    Run("press Fire");
    const float shot = Play(12);
    Run("release Fire");
    EXPECT_TRUE(started.contains("M1991Fire"));
    EXPECT_TRUE(started.contains("BulletImpact") || started.contains("BodyImpact"));
    EXPECT_GT(shot, 2.0f * ambience) << "the shot stands out of the place's sound";
    EXPECT_LE(shot, 1.0f);

    Run("press Forward");
    Play(90);
    Run("release Forward");
    EXPECT_TRUE(started.contains("Footstep"));

    platform::GameObject* enemy = platform::GameObject::FindWithTag("Enemy");
    ASSERT_NE(enemy, nullptr);
    content::test::Kill(*enemy);
    Play(2);
    EXPECT_TRUE(started.contains("EnemyDie"));

    // With the archive here the shot was its recording, decoded once however often it rang.
    if (library.GetArchive()) {
        EXPECT_GE(library.Decoded(), 4u);
        EXPECT_FALSE(log.Contains("cannot be played")) << log.Lines().front().text;
    }
}

TEST_F(LevelSound, TheEnemysFireIsHeardAndTheRevivalCountsOverTheMutedGame) {
    Run("mode career 0\nload DesertOutpost\n");
    // Untouched, the level's two soldiers find the player and shoot him down.
    platform::GameObject* revival = nullptr;
    Play(90 * 60, [&] {
        revival = session.Engine().scenes.ActiveScene().FindPath("/PlayerCanvas/Revival");
        return revival && revival->ActiveInHierarchy();
    });
    ASSERT_TRUE(revival && revival->ActiveInHierarchy());
    EXPECT_TRUE(started.contains("EnemyFire"));
    EXPECT_TRUE(started.contains("PainLittle") || started.contains("PainBig"));
    EXPECT_EQ(session.Engine().Get<platform::AudioSystem>().Volume(), 0.0f);

    // The game frozen and its sound off, the count is still heard.
    started.clear();
    const float count = Play(150);
    for (const char* say : {"RevivalThree", "RevivalTwo", "RevivalOne"}) EXPECT_TRUE(started.contains(say)) << say;
    EXPECT_GT(count, 0.05f);
}

}  // namespace
