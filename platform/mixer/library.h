#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/base/log.h"

namespace platform {

/// What a clip of the game sounds like when it is not made from its name: recordings in the
/// sound archive (one picked at random each time it plays when there are several), or a line
/// spoken by the voice synthesiser. A clip with both speaks, and plays the recording when there
/// is no voice.
struct RecordedSound {
    std::vector<std::string> entries;
    std::string speech;
    /// Scales the recording (or the voice) to sit with the game's other sounds.
    float gain = 1.0f;
    /// A looping clip (ambience, an engine) repeats its recording to fill the clip.
    bool loop = false;
};

/// Clip name -> its recorded sound. The game's table lives with its content.
using SoundTable = std::map<std::string, RecordedSound, std::less<>>;

/// Where the archive is read from: `given` when not empty, else $SOLDIER_SOUND_ARCHIVE when set
/// and not empty, else where the Debian package puts it (kDefaultSoundArchive).
std::string SoundArchivePath(std::string_view given);
inline constexpr const char* kDefaultSoundArchive = "/usr/share/games/ufoai/base/0snd.pk3";
inline constexpr const char* kSoundArchiveVariable = "SOLDIER_SOUND_ARCHIVE";

/// The recorded and spoken sounds of a run, decoded (OGG Vorbis) or spoken at their first use
/// and kept, each once, for the library's lifetime: mono floats at kSoundRate. Whatever cannot
/// be had (no archive, an entry missing or damaged, no voice) is said once in the log and left
/// to the made sounds; nothing here ever throws or stops the game.
class SoundLibrary {
public:
    /// Opens the archive at `archivePath` (an empty path opens none). `speak` false keeps the
    /// voice synthesiser off (the recording or the made sound plays instead).
    SoundLibrary(SoundTable table, const std::string& archivePath, Log& log, bool speak = true);
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    const SoundTable& Table() const { return table_; }
    /// Null when the archive could not be opened.
    const Archive* GetArchive() const { return archive_.get(); }

    /// How many sounds clip `name` picks from: 0 when the table has none for it (the made
    /// sound plays), 1 for a spoken line.
    int Variants(std::string_view name) const;
    /// Variant `pick` (taken modulo Variants) of clip `name`, for a clip of `seconds` (a spoken
    /// line is said fast enough to fit). Null when it cannot be had: the caller plays the made
    /// sound. Stays where it is for the library's lifetime.
    const std::vector<float>* Sound(std::string_view name, int pick, float seconds);

    /// Decodes every recording the table names but the looping ones (long, and wanted only in
    /// their own place) on a thread of its own, so the first shot of a run does not wait for
    /// its decoding; a sound asked for before the thread got to it is decoded there and then.
    /// What goes wrong is logged when the sound is first asked for, not from the thread.
    void DecodeAhead();
    /// Waits for DecodeAhead to finish.
    void WaitForDecoding();

    /// Recordings decoded so far, lines spoken so far, and the bytes they hold.
    std::size_t Decoded() const;
    std::size_t Spoken() const { return spoken_.size(); }
    std::size_t Bytes() const;

    /// Decodes an OGG Vorbis file held in `bytes` into mono floats at kSoundRate, at most
    /// `mostSeconds` of it; false with `error` when it is not one.
    static bool DecodeVorbis(const std::vector<std::uint8_t>& bytes, std::vector<float>& samples,
                             std::string& error, double mostSeconds = 60.0);

private:
    struct Held {
        bool ok = false;
        std::vector<float> samples;
        std::string error;
        bool said = false;
    };
    static std::string Key(const std::string& entry, const RecordedSound& sound);
    Held Decode(const std::string& entry, const RecordedSound& sound, double mostSeconds) const;
    const Held& Recording(const std::string& entry, const RecordedSound& sound, std::string_view clip,
                          double mostSeconds);
    const Held* Speech(const RecordedSound& sound, float seconds, std::string_view clip);

    SoundTable table_;
    Log& log_;
    std::unique_ptr<Archive> archive_;
    bool speak_ = true;
    bool voiceMissingSaid_ = false;
    /// Recording (entry and gain) -> its sound. Entries are only ever added, and their sounds
    /// never change once in, so what Sound returns stays valid while the thread adds more.
    std::unordered_map<std::string, Held> decoded_;
    mutable std::mutex decodedMutex_;
    std::thread ahead_;
    std::atomic<bool> stopAhead_{false};
    std::map<std::pair<std::string, float>, Held> spoken_;
    /// Looping clips filled to their length: (entry, samples) -> the filled sound.
    std::map<std::pair<std::string, std::size_t>, std::vector<float>> filled_;
};

}  // namespace platform
