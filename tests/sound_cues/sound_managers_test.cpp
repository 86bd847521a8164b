// The sound player's numbered sounds and its silencing rule, the real-time waits behind every
// play, the player's life across scene loads, the level's praise voice-overs and the music zone.

#include <iterator>
#include <string>
#include <vector>

#include "sound_cues/sound_controller_l1.h"
#include "sound_cues/sound_manager.h"
#include "sound_cues/sound_manger.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/test_fixture.h"
#include "state/saved_keys.h"

namespace platform::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// The sound player as a scene holds it: tagged "Sound", every clip set, its source silent until
/// asked. Its clips are named after their fields.
::SoundManager* MakeSoundPlayer() {
    GameObject* object = GameObject::Create("SoundManager");
    object->SetTag("Sound");
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* player = object->AddComponent<::SoundManager>();
    player->buttonClickSound = MakeClip("buttonClickSound", 5.0f);
    player->levelSuccessSound = MakeClip("levelSuccessSound", 5.0f);
    player->levelFailSound = MakeClip("levelFailSound", 5.0f);
    player->RobotConvert = MakeClip("RobotConvert", 5.0f);
    player->Goodjob = MakeClip("Goodjob", 5.0f);
    player->great = MakeClip("great", 5.0f);
    player->excellent = MakeClip("excellent", 5.0f);
    player->SoundAudioSource = source;
    return player;
}

class SoundManagers : public EngineTest {
protected:
    SoundManagers() {
        engine.scenes.SetBuildList({
            {"Lobby", [](Scene&) { MakeSoundPlayer(); }},
            {"Game", [](Scene&) {}},
        });
    }

    /// Loads a scene by name as the game does: switched at the end of the frame.
    void LoadAndRun(std::string_view scene) {
        ASSERT_TRUE(engine.scenes.LoadScene(scene));
        engine.Frame();
    }

    /// A fresh lobby with its sound player past its first frame.
    ::SoundManager* Lobby() {
        engine.scenes.LoadScene("Lobby");
        engine.scenes.ApplyPendingSwitch();
        engine.Frame();
        return GameObject::FindWithTag("Sound")->GetComponent<::SoundManager>();
    }

    static AudioSource& SourceOf(const ::SoundManager& player) { return *player.SoundAudioSource; }

    static std::size_t Starts(const ::SoundManager& player) {
        return SourceOf(player).History().size();
    }

    static std::string LastClip(const ::SoundManager& player) {
        const PlayRecord* last = SourceOf(player).LastPlayed();
        return last ? last->clip : "(none)";
    }
};

// ---------------------------------------------------------------- numbered sounds

TEST_F(SoundManagers, EachNumberPlaysItsClipAtItsVolumeOnTheOneSourceFromTheNextFrame) {
    ::SoundManager* player = Lobby();
    struct Case {
        int number;
        const char* clip;
        float volume;
    };
    const Case cases[] = {
        {0, "buttonClickSound", 1.0f}, {1, "levelSuccessSound", 1.0f}, {2, "levelFailSound", 1.0f},
        {4, "RobotConvert", 0.5f},     {5, "Goodjob", 1.0f},           {6, "great", 1.0f},
        {7, "excellent", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(c.number));
        const std::size_t before = Starts(*player);
        player->PlaySound(c.number);
        EXPECT_EQ(Starts(*player), before) << "a play with no delay still waits for the next frame";

        engine.Frame();
        ASSERT_EQ(Starts(*player), before + 1);
        EXPECT_EQ(LastClip(*player), c.clip);
        EXPECT_FLOAT_EQ(SourceOf(*player).LastPlayed()->volume, c.volume);
        EXPECT_FALSE(SourceOf(*player).LastPlayed()->loop);
        // The previous number's clip was cut off: only this one is on the source.
        EXPECT_TRUE(SourceOf(*player).IsPlaying());
        EXPECT_EQ(SourceOf(*player).Clip()->name, c.clip);
    }
}

TEST_F(SoundManagers, ThreeStopsTheSourceAtOnceAndNumbersOutsideTheTableDoNothing) {
    ::SoundManager* player = Lobby();
    player->PlaySound(1);
    engine.Frame();
    ASSERT_TRUE(SourceOf(*player).IsPlaying());

    player->PlaySound(::SoundManager::kStopSound);
    EXPECT_FALSE(SourceOf(*player).IsPlaying()) << "stopped within the call, not a frame later";

    player->PlaySound(0);
    engine.Frame();
    const std::size_t before = Starts(*player);
    for (int number : {8, -1, 1000}) player->PlaySound(number);
    engine.Frames(3);
    EXPECT_EQ(Starts(*player), before);
    EXPECT_TRUE(SourceOf(*player).IsPlaying());
    EXPECT_EQ(LastClip(*player), "buttonClickSound");
}

TEST_F(SoundManagers, OnlyAnIntOneUnderSoundSilencesNumberedSounds) {
    ::SoundManager* player = Lobby();
    struct Case {
        const char* what;
        void (*store)(PrefsStore&);
        bool silenced;
    };
    const Case cases[] = {
        {"nothing saved", [](PrefsStore&) {}, false},
        // The volume slider writes floats; even its 1.0 is not the silencing flag.
        {"slider at 1.0", [](PrefsStore& p) { p.SetFloat(keys::Sound, 1.0f); }, false},
        {"slider at 0.0", [](PrefsStore& p) { p.SetFloat(keys::Sound, 0.0f); }, false},
        {"int 0", [](PrefsStore& p) { p.SetInt(keys::Sound, 0); }, false},
        {"int 2", [](PrefsStore& p) { p.SetInt(keys::Sound, 2); }, false},
        {"int 1", [](PrefsStore& p) { p.SetInt(keys::Sound, 1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.prefs->DeleteAll();
        c.store(*engine.prefs);
        SourceOf(*player).Stop();
        const std::size_t before = Starts(*player);

        player->PlaySound(2);
        engine.Frame();
        EXPECT_EQ(Starts(*player), c.silenced ? before : before + 1);
    }

    // Silenced, not even a stop gets through.
    engine.prefs->DeleteAll();
    player->PlaySound(2);
    engine.Frame();
    engine.prefs->SetInt(keys::Sound, 1);
    player->PlaySound(::SoundManager::kStopSound);
    EXPECT_TRUE(SourceOf(*player).IsPlaying());
}

// ---------------------------------------------------------------- delayed plays

TEST_F(SoundManagers, DelayedPlayWaitsRealTimeThroughAPauseAndSetsLoopAndVolume) {
    ::SoundManager* player = Lobby();
    engine.time.SetTimeScale(0.0f);
    const double asked = engine.time.realtimeSinceStartup;
    player->StartCoroutine(
        player->PlaySoundWithDelay(player->SoundAudioSource, player->great, 0.5f, true, 0.3f));
    engine.Frames(29);
    EXPECT_EQ(Starts(*player), 0u);

    engine.Frame();
    ASSERT_EQ(Starts(*player), 1u);
    const PlayRecord& heard = *SourceOf(*player).LastPlayed();
    EXPECT_EQ(heard.clip, "great");
    EXPECT_TRUE(heard.loop);
    EXPECT_FLOAT_EQ(heard.volume, 0.3f);  // the parameter named like a pitch is the volume
    EXPECT_NEAR(heard.at - asked, 0.5, 1e-6);
}

TEST_F(SoundManagers, DelayedPlayWhoseSourceIsGoneIsDroppedWithAWarning) {
    ::SoundManager* player = Lobby();
    GameObject* speaker = GameObject::Create("Speaker");
    auto* other = speaker->AddComponent<AudioSource>();
    other->playOnAwake = false;
    player->StartCoroutine(player->PlaySoundWithDelay(other, player->great, 0.2f, false, 1.0f));
    Destroy(speaker);
    engine.Frames(20);
    EXPECT_TRUE(Logged("no audio source to play on"));
    EXPECT_EQ(Starts(*player), 0u);
}

// ---------------------------------------------------------------- life across scenes

TEST_F(SoundManagers, PlayerOutlivesSceneLoadsWithItsPendingPlayAndIsNotDuplicatedByALaterLobby) {
    ::SoundManager* player = Lobby();
    const Handle<::SoundManager> kept = player;
    EXPECT_EQ(player->GetGameObject().GetScene(), &engine.scenes.PersistentScene());

    player->StartCoroutine(player->PlaySoundWithDelay(player->SoundAudioSource,
                                                      player->levelFailSound, 0.5f, false, 1.0f));
    LoadAndRun("Game");
    ASSERT_TRUE(kept);
    EXPECT_EQ(GameObject::FindWithTag("Sound"), &kept->GetGameObject());
    engine.Frames(30);
    EXPECT_EQ(LastClip(*kept), "levelFailSound");

    // Back in the lobby, whose own sound player must not become a second kept one.
    LoadAndRun("Lobby");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Sound").size(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("Sound"), &kept->GetGameObject());
    engine.Frame();
    LoadAndRun("Game");
    ASSERT_TRUE(kept);
    EXPECT_EQ(engine.scenes.PersistentScene().Roots().size(), 1u);
    kept->PlaySound(0);
    engine.Frame();
    EXPECT_EQ(LastClip(*kept), "buttonClickSound");
}

TEST_F(SoundManagers, MusicAndSoundSwitchesAreSavedThroughTheirBoundNames) {
    ::SoundManager* player = Lobby();
    struct Case {
        const char* operation;
        std::string_view key;
        int value;
    };
    const Case cases[] = {
        {"StopMusic", keys::MusicStatus, 1},
        {"StopSound", keys::SoundStatus, 1},
        {"StartSound", keys::SoundStatus, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ASSERT_EQ(player->CallOperation(c.operation), CallStatus::Ok);
        EXPECT_EQ(engine.prefs->GetInt(c.key, -1), c.value);
    }
    // Neither switch mutes the numbered sounds.
    player->PlaySound(0);
    engine.Frame();
    EXPECT_EQ(LastClip(*player), "buttonClickSound");
}

// ---------------------------------------------------------------- praise voice-overs

class VoiceOvers : public SoundManagers {
protected:
    VoiceOvers() {
        player = Lobby();
        level = GameObject::Create("Level")->AddComponent<SOundControllerL1>();
        engine.Frame();  // its lookup happens before its first frame
    }

    ::SoundManager* player = nullptr;
    SOundControllerL1* level = nullptr;
};

TEST_F(VoiceOvers, EachRequestPlaysItsVoiceOneRealSecondAfterItsOwnCallEvenWhilePaused) {
    ASSERT_EQ(level->SoundManager.Get(), &player->GetGameObject());
    engine.time.SetTimeScale(0.0f);
    struct Case {
        const char* operation;
        const char* clip;
        double askedAt = 0.0;
    };
    Case cases[] = {{"GreatSound", "great"},
                    {"goodJobSound", "Goodjob"},
                    {"ExcellentSound", "excellent"},
                    {"GreatSound", "great"}};
    // Asked 0.25 s apart, so every voice is still pending when the next is asked.
    for (Case& c : cases) {
        c.askedAt = engine.time.realtimeSinceStartup;
        ASSERT_EQ(level->CallOperation(c.operation), CallStatus::Ok);
        engine.Frames(15);
    }
    EXPECT_EQ(Starts(*player), 0u);
    engine.Frames(90);

    const auto& heard = SourceOf(*player).History();
    ASSERT_EQ(heard.size(), std::size(cases));
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(cases[i].operation);
        EXPECT_EQ(heard[i].clip, cases[i].clip);
        // One second, and the frame the sound player's own zero wait adds.
        const double after = heard[i].at - cases[i].askedAt;
        EXPECT_GE(after, 1.0 - 1e-6);
        EXPECT_LE(after, 1.0 + kFrame + 1e-6);
    }
}

TEST_F(VoiceOvers, PendingVoiceEndsWithItsObjectAndAMissingSoundPlayerIsSkipped) {
    level->ExcellentSound();
    engine.Frames(30);
    Destroy(&level->GetGameObject());
    engine.Frames(60);
    EXPECT_EQ(Starts(*player), 0u);

    // A level whose "Sound" object is gone by the time the second has passed.
    auto* late = GameObject::Create("LateLevel")->AddComponent<SOundControllerL1>();
    engine.Frame();
    late->GreatSound();
    Destroy(&player->GetGameObject());
    engine.Frames(70);
    EXPECT_FALSE(late->SoundManager);

    // And one that never found it.
    auto* lonely = GameObject::Create("LonelyLevel")->AddComponent<SOundControllerL1>();
    engine.Frame();
    EXPECT_TRUE(Logged("found no object tagged \"Sound\""));
    lonely->goodJobSound();
    engine.Frames(70);
}

// ---------------------------------------------------------------- music zone

TEST_F(SoundManagers, ZonePlaysItsOwnSourceWhileThePlayerIsInsideOnly) {
    GameObject* zoneObject = GameObject::Create("MusicZone");
    auto* music = zoneObject->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->SetClip(MakeClip("ambience", 10.0f));
    zoneObject->AddComponent<BoxCollider>()->isTrigger = true;
    auto* zone = zoneObject->AddComponent<SoundManger>();

    // Contacts are handed to the zone by hand; both bodies stand well away from it so that the
    // physics world reports none of its own.
    GameObject* soldier = GameObject::Create("Player");
    soldier->SetTag("Player");
    soldier->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    auto& soldierBody = *soldier->AddComponent<CapsuleCollider>();
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->SetTag("Enemy");
    enemy->GetTransform().SetPosition({-100.0f, 0.0f, 0.0f});
    auto& enemyBody = *enemy->AddComponent<CapsuleCollider>();

    zone->OnTriggerEnter(enemyBody);
    EXPECT_FALSE(music->IsPlaying());
    zone->OnTriggerEnter(soldierBody);
    EXPECT_TRUE(music->IsPlaying());
    engine.Frames(10);
    zone->OnTriggerExit(enemyBody);
    EXPECT_TRUE(music->IsPlaying());
    zone->OnTriggerExit(soldierBody);
    EXPECT_FALSE(music->IsPlaying());

    // A zone left without a source of its own stays quiet rather than failing.
    Destroy(music);
    engine.Frame();
    zone->OnTriggerEnter(soldierBody);
    zone->OnTriggerExit(soldierBody);
}

}  // namespace
}  // namespace platform::test
