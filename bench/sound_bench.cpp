// What the game's sound costs a frame, against an empty mix in the same run: one frame's mix
// (1/60 s, stereo at the mix rate) with nothing playing, with 16 recorded sounds at once, and
// the frame those 16 start in on a fresh library, when each of them is first decoded; beside
// them the decoding of one recorded shot and the speaking of one voice line. The recorded ones need Debian's ufoai-sound (or
// $SOLDIER_SOUND_ARCHIVE) and say so when it is missing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/sound_table.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/mixer/library.h"
#include "platform/mixer/mixer.h"
#include "platform/view/camera.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kVoices = 16;

/// Sixteen clips of the table, each a different recording: shots, reloads, steps, cries.
const std::vector<std::string>& SixteenClips() {
    static const std::vector<std::string> clips = {
        "M1991Fire", "AK47Fire",    "SniperFire", "ShotGunFire", "MP5Fire",    "HMGFire",
        "AK47Reload", "SniperReload", "Footstep", "Land",        "PainLittle", "Die",
        "EnemyHurt",  "BodyImpact", "BulletImpact", "Explosion"};
    return clips;
}

struct Stage {
    Stage() {
        engine.scenes.CreateEmptyScene("Sound");
        engine.Get<platform::AudioSystem>();
        platform::GameObject* eye = platform::GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<platform::Camera>();
        engine.Frames(2);
    }
    /// Sixteen sources around the ear, each looping one clip, so every frame mixes them all.
    void Sixteen() {
        int i = 0;
        for (const std::string& name : SixteenClips()) {
            platform::GameObject* object = platform::GameObject::Create("Voice" + std::to_string(i));
            object->GetTransform().SetPosition({static_cast<float>(i % 4) * 3.0f - 4.5f, 0.0f, 5.0f + i});
            auto* source = object->AddComponent<platform::AudioSource>();
            source->playOnAwake = false;
            source->loop = true;
            source->SetSpatialBlend(1.0f);
            source->SetClip(platform::MakeClip(name, 1.0f));
            source->Play();
            ++i;
        }
        engine.Frame();
    }
    platform::Engine engine;
    platform::Log log;
};

bool ArchiveHere(benchmark::State& state) {
    std::string error;
    if (platform::Archive::Open(platform::SoundArchivePath(""), error)) return true;
    state.SkipWithError(("no sound archive: " + error).c_str());
    return false;
}

void BM_MixEmptyFrame(benchmark::State& state) {
    Stage stage;
    platform::AudioMixer mixer(stage.engine);
    for (auto _ : state) benchmark::DoNotOptimize(mixer.Mix(platform::Camera::Main(), kFrame).data());
}
BENCHMARK(BM_MixEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Mix16RecordedVoices(benchmark::State& state) {
    if (!ArchiveHere(state)) return;
    Stage stage;
    platform::SoundLibrary library(content::GameSounds(), platform::SoundArchivePath(""), stage.log);
    platform::AudioMixer mixer(stage.engine, &library);
    stage.Sixteen();
    mixer.Mix(platform::Camera::Main(), kFrame);  // decoded here, before the timing
    for (auto _ : state) benchmark::DoNotOptimize(mixer.Mix(platform::Camera::Main(), kFrame).data());
    state.counters["heard"] = mixer.VoicesHeard();
    state.counters["decodedMB"] = static_cast<double>(library.Bytes()) / 1e6;
}
BENCHMARK(BM_Mix16RecordedVoices)->Unit(benchmark::kMicrosecond);

void BM_First16VoicesDecodedAndMixed(benchmark::State& state) {
    if (!ArchiveHere(state)) return;
    Stage stage;
    stage.Sixteen();
    for (auto _ : state) {
        // A fresh library and mixer each time: the frame that first plays all sixteen.
        platform::SoundLibrary library(content::GameSounds(), platform::SoundArchivePath(""), stage.log);
        platform::AudioMixer mixer(stage.engine, &library);
        benchmark::DoNotOptimize(mixer.Mix(platform::Camera::Main(), kFrame).data());
    }
}
BENCHMARK(BM_First16VoicesDecodedAndMixed)->Unit(benchmark::kMillisecond);

void BM_DecodeOneShot(benchmark::State& state) {
    if (!ArchiveHere(state)) return;
    std::string error;
    auto archive = platform::Archive::Open(platform::SoundArchivePath(""), error);
    std::vector<std::uint8_t> bytes;
    archive->Read("sound/weapons/bullet-rifle.ogg", bytes, error);
    std::vector<float> samples;
    for (auto _ : state) {
        platform::SoundLibrary::DecodeVorbis(bytes, samples, error);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["seconds"] = static_cast<double>(samples.size()) / platform::kSoundRate;
}
BENCHMARK(BM_DecodeOneShot)->Unit(benchmark::kMicrosecond);

void BM_SpeakOneLine(benchmark::State& state) {
    platform::Log log;
    for (auto _ : state) {
        // A fresh library each time, so the line is spoken again rather than found.
        platform::SoundLibrary library(content::GameSounds(), "", log);
        benchmark::DoNotOptimize(library.Sound("MissionAccomplished", 0, 2.0f));
    }
    if (log.Contains("No voice")) state.SkipWithError("no voice on this machine");
}
BENCHMARK(BM_SpeakOneLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
