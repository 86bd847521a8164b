#include "platform/window/speaker.h"

#include <SDL.h>

#include <string>

#include "platform/mixer/synth.h"

namespace platform {
namespace {

constexpr int kChannels = 2;
constexpr double kBytesPerSecond = static_cast<double>(kSoundRate) * kChannels * sizeof(float);

}  // namespace

Speaker::Speaker(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("No sound (") + SDL_GetError() + "); playing on silently");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSoundRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 512;  // about 11 ms a period: short, so the queue can be short too
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.Warning(std::string("No sound device (") + SDL_GetError() + "); playing on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    lead_.assign(static_cast<std::size_t>(kLeadSeconds * kSoundRate) * kChannels, 0.0f);
    SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::Queue(std::span<const float> interleaved) {
    if (device_ == 0 || interleaved.empty()) return;
    const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_));
    const double bytes = static_cast<double>(interleaved.size_bytes());
    // Running ahead of the device (a frame took longer than its time): hold latency down.
    if (queued + bytes > kMostQueuedSeconds * kBytesPerSecond) return;
    if (queued == 0.0) SDL_QueueAudio(device_, lead_.data(), static_cast<Uint32>(lead_.size() * sizeof(float)));
    SDL_QueueAudio(device_, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes()));
}

}  // namespace platform
