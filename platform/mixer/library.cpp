#include "platform/mixer/library.h"

#include <espeak-ng/speak_lib.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/mixer/synth.h"

namespace platform {
namespace {

/// The longest recording kept: nothing the game plays runs longer, and a damaged file could
/// claim hours.
constexpr double kLongestRecording = 60.0;
/// How long a loop's end slides into its next pass.
constexpr double kLoopOverlap = 0.05;

/// Mono at kSoundRate from interleaved 16-bit samples at `rate`, by linear interpolation
/// (the recordings are 22 or 44 kHz; the mixer plays everything at one rate).
std::vector<float> ToMixRate(const short* data, std::size_t frames, int channels, int rate) {
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += data[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        mono[i] = static_cast<float>(sum) / (32768.0f * static_cast<float>(channels));
    }
    if (rate == kSoundRate || mono.empty()) return mono;
    const double step = static_cast<double>(rate) / kSoundRate;
    const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto first = static_cast<std::size_t>(at);
        const float frac = static_cast<float>(at - static_cast<double>(first));
        const float b = first + 1 < frames ? mono[first + 1] : mono[first];
        out[i] = mono[first] + (b - mono[first]) * frac;
    }
    return out;
}

/// An entry's bytes as the file the Vorbis decoder reads through its callbacks: it never
/// reads outside them whatever the stream claims.
struct MemoryFile {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;

    static std::size_t Read(void* into, std::size_t size, std::size_t count, void* source) {
        auto* file = static_cast<MemoryFile*>(source);
        if (size == 0) return 0;
        const std::size_t items = std::min(count, (file->size - file->at) / size);
        std::memcpy(into, file->data + file->at, items * size);
        file->at += items * size;
        return items;
    }
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto* file = static_cast<MemoryFile*>(source);
        ogg_int64_t base = 0;
        if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->at);
        else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file->size);
        else if (whence != SEEK_SET) return -1;
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > static_cast<ogg_int64_t>(file->size)) return -1;
        file->at = static_cast<std::size_t>(to);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

    static constexpr ov_callbacks kCallbacks{&MemoryFile::Read, &MemoryFile::Seek, nullptr, &MemoryFile::Tell};
};

void Scale(std::vector<float>& samples, float gain) {
    if (gain == 1.0f) return;
    for (float& s : samples) s = std::clamp(s * gain, -1.0f, 1.0f);
}

/// The voice synthesiser is one per process and not reentrant: every use takes this lock.
/// It starts at the first line spoken and stops when the process ends.
class Voice {
public:
    static Voice& Get() {
        static Voice voice;
        return voice;
    }
    ~Voice() {
        if (rate_ > 0) espeak_Terminate();
    }

    /// The line at `wordsPerMinute`, mono at kSoundRate; false when there is no voice.
    bool Say(const std::string& text, int wordsPerMinute, std::vector<float>& out, std::string& error) {
        std::lock_guard lock(mutex_);
        if (!started_) Start();
        if (rate_ <= 0) {
            error = error_;
            return false;
        }
        espeak_SetParameter(espeakRATE, std::clamp(wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
        pcm_.clear();
        const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                                 espeakCHARS_UTF8, nullptr, this);
        if (result != EE_OK) {
            error = "the voice could not speak \"" + text + "\"";
            return false;
        }
        out = ToMixRate(pcm_.data(), pcm_.size(), 1, rate_);
        return !out.empty();
    }

private:
    Voice() = default;
    void Start() {
        started_ = true;
        // DONT_EXIT: a missing voice data folder must not end the game.
        rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate_ <= 0) {
            error_ = "the voice synthesiser could not start (no voice data)";
            return;
        }
        if (espeak_SetVoiceByName("en-us") != EE_OK && espeak_SetVoiceByName("en") != EE_OK) {
            error_ = "the voice synthesiser has no English voice";
            espeak_Terminate();
            rate_ = -1;
            return;
        }
        espeak_SetParameter(espeakPITCH, 40, 0);
        espeak_SetSynthCallback(&Voice::Collect);
    }
    static int Collect(short* wav, int count, espeak_EVENT* events) {
        if (wav && count > 0) {
            auto* self = static_cast<Voice*>(events ? events->user_data : nullptr);
            if (!self) self = &Get();
            self->pcm_.insert(self->pcm_.end(), wav, wav + count);
        }
        return 0;
    }

    std::mutex mutex_;
    bool started_ = false;
    int rate_ = -1;
    std::string error_;
    std::vector<short> pcm_;
};

/// A radio's voice: the low and high ends cut away and the peaks a little squashed, so a spoken
/// line sounds like it comes over the set rather than from a desk.
void Radio(std::vector<float>& samples) {
    const float hp = std::exp(-2.0f * 3.14159265f * 300.0f / kSoundRate);
    const float lp = 1.0f - std::exp(-2.0f * 3.14159265f * 3200.0f / kSoundRate);
    float lastIn = 0.0f, high = 0.0f, low = 0.0f, peak = 1e-6f;
    for (float& s : samples) {
        high = hp * (high + s - lastIn);
        lastIn = s;
        low += lp * (high - low);
        s = std::tanh(2.0f * low);
        peak = std::max(peak, std::abs(s));
    }
    for (float& s : samples) s *= 0.8f / peak;
}

}  // namespace

std::string SoundArchivePath(std::string_view given) {
    if (!given.empty()) return std::string(given);
    if (const char* set = std::getenv(kSoundArchiveVariable); set && *set) return set;
    return kDefaultSoundArchive;
}

SoundLibrary::SoundLibrary(SoundTable table, const std::string& archivePath, Log& log, bool speak)
    : table_(std::move(table)), log_(log), speak_(speak) {
    if (archivePath.empty()) return;
    std::string error;
    archive_ = Archive::Open(archivePath, error);
    if (!archive_) {
        log_.Warning("No recorded sounds: " + error +
                     " (install ufoai-sound, or point " + kSoundArchiveVariable +
                     " at a copy); the made sounds play instead");
    }
}

SoundLibrary::~SoundLibrary() {
    stopAhead_ = true;
    WaitForDecoding();
}

int SoundLibrary::Variants(std::string_view name) const {
    const auto found = table_.find(name);
    if (found == table_.end()) return 0;
    const RecordedSound& sound = found->second;
    if (!sound.speech.empty() && speak_) return 1;
    return static_cast<int>(sound.entries.size());
}

std::size_t SoundLibrary::Bytes() const {
    std::size_t bytes = 0;
    std::lock_guard lock(decodedMutex_);
    for (const auto& [name, held] : decoded_) bytes += held.samples.size() * sizeof(float);
    for (const auto& [key, held] : spoken_) bytes += held.samples.size() * sizeof(float);
    for (const auto& [key, samples] : filled_) bytes += samples.size() * sizeof(float);
    return bytes;
}

bool SoundLibrary::DecodeVorbis(const std::vector<std::uint8_t>& bytes, std::vector<float>& samples,
                                std::string& error, double mostSeconds) {
    samples.clear();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(Archive::kMaxEntryBytes)) {
        error = "not an OGG Vorbis sound";
        return false;
    }
    MemoryFile file{bytes.data(), bytes.size(), 0};
    OggVorbis_File vorbis;
    const int opened = ov_open_callbacks(&file, &vorbis, nullptr, 0, MemoryFile::kCallbacks);
    if (opened != 0) {
        // On failure the decoder has already let go of what it took.
        error = "not an OGG Vorbis sound (decoder error " + std::to_string(opened) + ")";
        return false;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 8000 || info->rate > 192000) {
        ov_clear(&vorbis);
        error = "an OGG Vorbis sound of an unplayable shape";
        return false;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    int lastLink = -1;
    const double seconds = std::clamp(mostSeconds, 0.0, kLongestRecording);
    const std::size_t most = static_cast<std::size_t>(seconds * static_cast<double>(rate)) + 1;
    std::vector<short> pcm;
    std::vector<short> block(4096 * static_cast<std::size_t>(channels));
    int failed = 0;
    while (pcm.size() / static_cast<std::size_t>(channels) < most) {
        int link = 0;
        const long got = ov_read(&vorbis, reinterpret_cast<char*>(block.data()),
                                 static_cast<int>(block.size() * sizeof(short)), 0, 2, 1, &link);
        if (got == OV_HOLE) continue;  // a damaged page skipped: what follows still plays
        if (got < 0) {
            failed = static_cast<int>(got);
            break;
        }
        if (got == 0) break;
        // A chained file whose next part changes shape is cut where it changes: the samples
        // in hand are all of one rate and channel count.
        if (link != lastLink) {
            const vorbis_info* part = ov_info(&vorbis, link);
            if (!part || part->channels != channels || part->rate != rate) break;
            lastLink = link;
        }
        const auto values = static_cast<std::size_t>(got) / sizeof(short);
        pcm.insert(pcm.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(values));
    }
    ov_clear(&vorbis);
    const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    if (frames == 0) {
        error = "an OGG Vorbis sound with nothing in it (decoder error " + std::to_string(failed) + ")";
        return false;
    }
    samples = ToMixRate(pcm.data(), frames, channels, static_cast<int>(rate));
    return true;
}

std::string SoundLibrary::Key(const std::string& entry, const RecordedSound& sound) {
    return entry + "@" + std::to_string(sound.gain) + (sound.loop ? "@loop" : "");
}

SoundLibrary::Held SoundLibrary::Decode(const std::string& entry, const RecordedSound& sound,
                                        double mostSeconds) const {
    Held held;
    if (!archive_) return held;  // said once when the archive would not open
    std::vector<std::uint8_t> bytes;
    const bool read = archive_->Read(entry, bytes, held.error);
    if (!read || !DecodeVorbis(bytes, held.samples, held.error, mostSeconds)) {
        if (read) held.error = entry + " in " + archive_->Path() + " is " + held.error;
        held.samples.clear();
        return held;
    }
    Scale(held.samples, sound.gain);
    held.ok = true;
    return held;
}

const SoundLibrary::Held& SoundLibrary::Recording(const std::string& entry, const RecordedSound& sound,
                                                  std::string_view clip, double mostSeconds) {
    const std::string key = Key(entry, sound);
    std::unique_lock lock(decodedMutex_);
    auto found = decoded_.find(key);
    if (found == decoded_.end()) {
        lock.unlock();
        Held fresh = Decode(entry, sound, mostSeconds);
        lock.lock();
        found = decoded_.try_emplace(key, std::move(fresh)).first;
    }
    Held& held = found->second;
    if (!held.ok && !held.said && archive_) {
        held.said = true;
        log_.Warning("Recorded sound for " + std::string(clip) + " cannot be played: " + held.error +
                     "; its made sound plays instead");
    }
    return held;
}

void SoundLibrary::DecodeAhead() {
    if (!archive_ || ahead_.joinable()) return;
    ahead_ = std::thread([this] {
        for (const auto& [clip, sound] : table_) {
            if (sound.loop) continue;
            for (const std::string& entry : sound.entries) {
                if (stopAhead_) return;
                const std::string key = Key(entry, sound);
                {
                    std::lock_guard lock(decodedMutex_);
                    if (decoded_.contains(key)) continue;
                }
                Held fresh = Decode(entry, sound, kLongestRecording);
                std::lock_guard lock(decodedMutex_);
                decoded_.try_emplace(key, std::move(fresh));
            }
        }
    });
}

void SoundLibrary::WaitForDecoding() {
    if (ahead_.joinable()) ahead_.join();
}

std::size_t SoundLibrary::Decoded() const {
    std::lock_guard lock(decodedMutex_);
    return static_cast<std::size_t>(std::count_if(decoded_.begin(), decoded_.end(),
                                                  [](const auto& held) { return held.second.ok; }));
}

const SoundLibrary::Held* SoundLibrary::Speech(const RecordedSound& sound, float seconds, std::string_view clip) {
    const auto key = std::make_pair(sound.speech, seconds);
    if (auto found = spoken_.find(key); found != spoken_.end()) return &found->second;
    Held& held = spoken_[key];
    std::string error;
    // Said at its natural pace when it fits the clip, faster when it would not.
    int pace = espeakRATE_NORMAL;
    bool said = Voice::Get().Say(sound.speech, pace, held.samples, error);
    const auto room = static_cast<std::size_t>(0.95 * seconds * kSoundRate);
    if (said && held.samples.size() > room && room > 0) {
        pace = static_cast<int>(pace * static_cast<double>(held.samples.size()) / static_cast<double>(room)) + 10;
        said = Voice::Get().Say(sound.speech, pace, held.samples, error);
    }
    if (!said) {
        if (!voiceMissingSaid_) {
            log_.Warning("No voice for the spoken lines (" + error + ", first for " + std::string(clip) +
                         "); their recorded or made sounds play instead");
            voiceMissingSaid_ = true;
        }
        held.samples.clear();
        return nullptr;
    }
    Radio(held.samples);
    Scale(held.samples, sound.gain);
    held.ok = true;
    return &held;
}

const std::vector<float>* SoundLibrary::Sound(std::string_view name, int pick, float seconds) {
    const auto found = table_.find(name);
    if (found == table_.end()) return nullptr;
    const RecordedSound& sound = found->second;
    if (!sound.speech.empty() && speak_) {
        if (const Held* spoken = Speech(sound, seconds, name)) return &spoken->samples;
        // No voice: the recording, when the line has one.
    }
    if (sound.entries.empty()) return nullptr;
    const std::size_t index = static_cast<std::size_t>(std::max(pick, 0)) % sound.entries.size();
    const std::string& entry = sound.entries[index];
    // A loop needs no more of its recording than its clip holds (and its slide into the next
    // pass): a long ambience is not kept whole for a short clip.
    const double most = sound.loop ? std::max(0.0f, seconds) + kLoopOverlap : kLongestRecording;
    const Held& held = Recording(entry, sound, name, most);
    if (!held.ok) return nullptr;
    if (!sound.loop) return &held.samples;
    // A loop repeats its recording to the clip's length, each pass sliding into the next.
    const auto length = static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kSoundRate));
    const auto key = std::make_pair(entry, length);
    if (auto filled = filled_.find(key); filled != filled_.end()) return &filled->second;
    std::vector<float>& out = filled_[key];
    out.assign(length, 0.0f);
    const std::vector<float>& in = held.samples;
    const std::size_t overlap = std::min<std::size_t>(in.size() / 4, static_cast<std::size_t>(kLoopOverlap * kSoundRate));
    if (in.size() >= length + overlap) {
        // Long enough: the clip's stretch, its start crossfaded with what follows its end, so
        // the end runs on into the start without a seam.
        std::copy(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length), out.begin());
        for (std::size_t i = 0; i < overlap && i < length; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(overlap);
            out[i] = in[i] * t + in[length + i] * (1.0f - t);
        }
        return &out;
    }
    // Shorter: passes laid one after another, each sliding into the next.
    const std::size_t stride = in.size() - overlap;
    for (std::size_t start = 0; stride > 0 && start < length; start += stride) {
        for (std::size_t i = 0; i < in.size() && start + i < length; ++i) {
            float fade = 1.0f;
            if (start > 0 && i < overlap) fade = static_cast<float>(i) / static_cast<float>(overlap);
            if (i >= stride && start + stride < length) fade = static_cast<float>(in.size() - i) / static_cast<float>(overlap);
            out[start + i] += in[i] * fade;
        }
    }
    return &out;
}

}  // namespace platform
