// The recorded sounds and their fallbacks: a missing archive, an entry that is not there, not a
// sound, or damaged in the archive each leave the clip its made sound, with one log line; a
// recording in the archive plays decoded and is kept once; a spoken line fits its clip.

#include "platform/mixer/library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/mixer/bank.h"
#include "platform/mixer/synth.h"

namespace platform::test {
namespace {

namespace fs = std::filesystem;

// The zip checksum, worked a bit at a time from the low end: the register starts as all ones and
// is inverted at the end, so empty contents give 0. An archive reader compares it with the stored
// value, so a plain entry has to match it exactly.
std::uint32_t Crc32(const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        crc ^= byte;
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Low byte first, as zip fields are laid out, whatever the machine's own byte order. Bits above
// the sixteenth are dropped.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first: 0x04034b50 goes out as 50 4b 03 04, the "PK" mark that opens a zip entry.
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The flag comes last and has a default, so a sound entry is written as just a name and its
// contents.
struct ZipFile {
    std::string name;
    std::string contents;
    bool wrongChecksum = false;
};

/// A zip of stored (uncompressed) entries, written byte by byte so that an entry's checksum
/// can be made wrong on purpose.
std::string StoredZip(const std::vector<ZipFile>& files) {
    // The directory has to follow all the entries, so it is gathered beside them in the same loop
    // and appended once they are done.
    std::string out, directory;
    for (const ZipFile& file : files) {
        // Taken before anything of this entry is written: the directory must point at the start of
        // its local header.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        // One flipped bit is enough to make the checksum differ. Both headers below carry the same
        // value, so they agree with each other and only the contents disagree.
        const std::uint32_t crc = Crc32(file.contents) ^ (file.wrongChecksum ? 0x1u : 0u);
        const auto size = static_cast<std::uint32_t>(file.contents.size());
        Put32(out, 0x04034b50);
        // Version, flags, method, time and date. Method 0 means stored; 0x21 is month 1 (1 << 5)
        // and day 1, since a zero month or day would be no valid date.
        Put16(out, 20), Put16(out, 0), Put16(out, 0), Put16(out, 0), Put16(out, 0x21);
        // The packed and unpacked sizes are the same because nothing is compressed.
        Put32(out, crc), Put32(out, size), Put32(out, size);
        Put16(out, static_cast<unsigned>(file.name.size())), Put16(out, 0);
        out += file.name + file.contents;
        Put32(directory, 0x02014b50);
        Put16(directory, 20), Put16(directory, 20), Put16(directory, 0), Put16(directory, 0);
        Put16(directory, 0), Put16(directory, 0x21);
        Put32(directory, crc), Put32(directory, size), Put32(directory, size);
        Put16(directory, static_cast<unsigned>(file.name.size()));
        // Lengths of the extra field and the comment, the disk number and the internal attributes:
        // all unused here, but the fields after them must stay at their places.
        for (int i = 0; i < 4; ++i) Put16(directory, 0);
        Put32(directory, 0), Put32(directory, offset);
        directory += file.name;
    }
    // Noted before the directory is appended, since the closing record gives where it starts.
    const auto at = static_cast<std::uint32_t>(out.size());
    out += directory;
    // The closing record, from which a reader finds the directory. It ends with a comment length
    // of 0, so nothing follows it.
    Put32(out, 0x06054b50);
    Put16(out, 0), Put16(out, 0);
    Put16(out, static_cast<unsigned>(files.size())), Put16(out, static_cast<unsigned>(files.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size())), Put32(out, at), Put16(out, 0);
    return out;
}

// Loudness as root mean square, summed in double so that long sounds keep their precision. An
// empty sound gives 0 rather than a division by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Counts lines, not occurrences, and only those at warning level; `part` is matched as plain text
// anywhere in the line.
int Warnings(const Log& log, const std::string& part) {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const Log::Line& line) {
        return line.level == LogLevel::Warning && line.text.find(part) != std::string::npos;
    }));
}

class SoundLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp puts the real name over the X's in place, so the string must be writable and
        // holds the directory's path afterwards.
        std::string pattern = (fs::temp_directory_path() / "sound-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary, closed at the end of its statement, so the bytes are on file
    // before the path is handed to a library.
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // One recording for each clip and no spoken line. A clip named twice keeps the later entry.
    static SoundTable Table(std::vector<std::pair<std::string, std::string>> clips) {
        SoundTable table;
        for (auto& [clip, entry] : clips) table[clip].entries = {entry};
        return table;
    }

    fs::path dir_;
    Log log;
};

TEST_F(SoundLibraryTest, MissingArchiveLeavesEveryClipItsMadeSoundWithOneLine) {
    const std::string path = (dir_ / "nowhere.pk3").string();
    SoundLibrary library(Table({{"AK47Fire", "sound/weapons/bullet-rifle.ogg"}, {"Die", "sound/x.ogg"}}), path, log);
    SoundBank bank(&library);
    // The second round asks for the same clips again, to show that the single line is not repeated
    // for each ask or each clip.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(bank.Samples("AK47Fire", 0.3f), SynthesizeClip("AK47Fire", 0.3f));
        EXPECT_EQ(bank.Samples("Die", 1.5f), SynthesizeClip("Die", 1.5f));
    }
    EXPECT_EQ(library.GetArchive(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Warnings(log, path), 1);
    EXPECT_EQ(Warnings(log, "made sounds play instead"), 1);
}

TEST_F(SoundLibraryTest, EntryMissingNotASoundOrDamagedFallsBackWithOneLineEach) {
    // The damaged entry opens with the OGG mark and has a wrong zip checksum, while the garbage
    // and the empty one have right checksums and fail only for what they hold.
    const std::string archive = Write("sounds.pk3", StoredZip({
        {"sound/garbage.ogg", std::string(2000, 'x')},
        {"sound/damaged.ogg", "OggS" + std::string(3000, '\x01'), true},
        {"sound/empty.ogg", ""},
    }));
    SoundLibrary library(Table({{"Garbage", "sound/garbage.ogg"},
                                {"Damaged", "sound/damaged.ogg"},
                                {"Empty", "sound/empty.ogg"},
                                {"Missing", "sound/missing.ogg"}}),
                         archive, log);
    // A bad entry must not cost the whole archive: it still opens.
    ASSERT_NE(library.GetArchive(), nullptr);
    // Decoding ahead finds the faults but keeps them until a clip asks.
    library.DecodeAhead();
    // Without the wait, an empty log might only mean that the decoding had not got that far.
    library.WaitForDecoding();
    EXPECT_TRUE(log.Lines().empty());
    SoundBank bank(&library);
    for (int round = 0; round < 3; ++round) {
        for (const char* clip : {"Garbage", "Damaged", "Empty", "Missing"})
            EXPECT_EQ(bank.Samples(clip, 0.5f), SynthesizeClip(clip, 0.5f)) << clip;
    }
    EXPECT_EQ(log.Lines().size(), 4u);
    for (const char* entry : {"sound/garbage.ogg", "sound/damaged.ogg", "sound/empty.ogg", "sound/missing.ogg"})
        EXPECT_EQ(Warnings(log, entry), 1) << entry;
    // Two of the four lines say this; the other two word their fault differently, though each
    // still names its entry.
    EXPECT_EQ(Warnings(log, "not an OGG Vorbis sound"), 2);
}

TEST_F(SoundLibraryTest, ARecordingIsDecodedOnceAndItsVariantsAreAllPlayed) {
    std::string error;
    auto shipped = Archive::Open(SoundArchivePath(""), error);
    if (!shipped) GTEST_SKIP() << "no sound archive here: " << error;
    std::vector<std::uint8_t> a, b;
    // Real recordings are taken from the installed archive and packed again below, so the test's
    // archive holds just these two.
    ASSERT_TRUE(shipped->Read("sound/weapons/bullet-pistol.ogg", a, error)) << error;
    ASSERT_TRUE(shipped->Read("sound/ui/click1.ogg", b, error)) << error;
    const std::string archive = Write("two.pk3", StoredZip({{"sound/a.ogg", std::string(a.begin(), a.end())},
                                                            {"sound/b.ogg", std::string(b.begin(), b.end())}}));
    SoundTable table;
    table["Shot"].entries = {"sound/a.ogg", "sound/b.ogg"};
    SoundLibrary library(std::move(table), archive, log);
    library.DecodeAhead();  // races the bank's first asks: the same two sounds either way
    SoundBank bank(&library);
    std::vector<const std::vector<float>*> heard;
    for (int i = 0; i < 20; ++i) heard.push_back(&bank.Samples("Shot", 0.3f));
    // Addresses are compared, not samples: twenty asks that shrink to two pointers show that each
    // recording is kept once and handed out again.
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    ASSERT_EQ(heard.size(), 2u);  // both picked, each one sound kept
    EXPECT_EQ(library.Decoded(), 2u);
    EXPECT_EQ(bank.Size(), 0u);  // nothing made from the name
    for (const std::vector<float>* sound : heard) {
        EXPECT_GT(Rms(*sound), 0.01f);
        EXPECT_LE(*std::max_element(sound->begin(), sound->end()), 1.0f);
    }
    // The pistol recording is 1.57 s at 44.1 kHz: at the mix rate it keeps its length.
    const std::size_t longer = std::max(heard[0]->size(), heard[1]->size());
    // The longer of the two is used because sorting by address does not tell which is the pistol.
    // At 48000 samples a second 1.57 s is about 75360 samples; left at 44.1 kHz it would have
    // about 69237 and measure 1.44 s.
    EXPECT_NEAR(static_cast<double>(longer) / kSoundRate, 1.57, 0.02);
    EXPECT_TRUE(log.Lines().empty());
}

/// The page checksum an OGG stream carries, over `page` with its checksum field taken as zero.
std::uint32_t OggCrc(const std::string& page) {
    // Unlike the zip's checksum, this one runs from the high bit, starts at zero and is not
    // inverted at the end, so Crc32 cannot stand in for it.
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Bytes 22 to 25 are the checksum's own field.
        const auto byte = static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : static_cast<unsigned char>(page[i]));
        crc ^= byte << 24;
        for (int k = 0; k < 8; ++k) crc = (crc << 1) ^ ((crc & 0x80000000u) ? 0x04C11DB7u : 0u);
    }
    return crc;
}

/// The page of `ogg` that holds byte `at` given a fresh checksum, so that the damage reaches
/// the decoder's reading of the headers rather than stopping at the page check.
void Reseal(std::string& ogg, std::size_t at) {
    // Walks from page to page: a 27-byte header, a table of segment lengths, then the segments.
    // The first page here has one segment of 30 bytes, so it is 27 + 1 + 30 = 58 long and the next
    // starts at 58. The loop's condition keeps the header's bytes within the string.
    for (std::size_t page = 0; page + 27 <= ogg.size();) {
        const auto segments = static_cast<unsigned char>(ogg[page + 26]);
        std::size_t length = 27 + segments;
        for (unsigned s = 0; s < segments; ++s) length += static_cast<unsigned char>(ogg[page + 27 + s]);
        // Pages are met in order, so the first one ending past `at` is the one that holds it. If
        // none does, the string is left as it was.
        if (at < page + length) {
            std::string sealed = ogg.substr(page, length);
            const std::uint32_t crc = OggCrc(sealed);
            // Written low byte first into bytes 22 to 25 of the page.
            for (int b = 0; b < 4; ++b) ogg[page + 22 + static_cast<std::size_t>(b)] = static_cast<char>((crc >> (8 * b)) & 0xFF);
            return;
        }
        page += length;
    }
}

TEST_F(SoundLibraryTest, AFlippedBitInARecordingsHeadersGivesOneLineAndTheMadeSound) {
    std::string error;
    auto shipped = Archive::Open(SoundArchivePath(""), error);
    if (!shipped) GTEST_SKIP() << "no sound archive here: " << error;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(shipped->Read("sound/weapons/bullet-pistol.ogg", bytes, error)) << error;
    const std::string pistol(bytes.begin(), bytes.end());
    // Where each header field of this recording sits (its first page holds the identification
    // header from byte 28, its second the comments from 101 and the setup from 309).
    struct Flip {
        // `at` counts bytes from the start of the recording and `bit` from the lowest. Byte 39 is
        // flipped twice: with the old checksum left, the page check should catch it; resealed, the
        // channel count itself is read as 0. Multi-byte fields are stored low byte first, so bit 7
        // of the last byte, as at 43, is the sign.
        const char* what;
        std::size_t at;
        unsigned bit;
        bool resealed;
    };
    const Flip flips[] = {
        {"the first page's capture pattern", 0, 0, false},
        {"the identification page's checksum", 39, 0, false},
        {"the channel count, to none", 39, 0, true},
        {"the sample rate, to below zero", 43, 7, true},
        {"the block sizes, short above long", 56, 7, true},
        {"the identification framing bit", 57, 0, true},
        {"the vendor string's length", 111, 7, true},
        {"the comment count", 144, 7, true},
        {"the first comment's length", 148, 7, true},
        {"the first comment's length, into the next comments", 147, 0, true},
        {"the setup's codebook mark", 316, 1, true},
    };
    std::vector<ZipFile> files;
    SoundTable table;
    // Each damage gets its own entry and clip, so its log line can be told from the others.
    for (std::size_t i = 0; i < std::size(flips); ++i) {
        std::string damaged = pistol;
        ASSERT_LT(flips[i].at, damaged.size());
        damaged[flips[i].at] = static_cast<char>(damaged[flips[i].at] ^ (1 << flips[i].bit));
        // Only after the flip, as the new checksum must cover the damaged byte.
        if (flips[i].resealed) Reseal(damaged, flips[i].at);
        const std::string entry = "sound/flip" + std::to_string(i) + ".ogg";
        files.push_back({entry, damaged});
        table["Shot" + std::to_string(i)].entries = {entry};
    }
    SoundLibrary library(table, Write("flipped.pk3", StoredZip(files)), log);
    library.DecodeAhead();  // the thread the game decodes on meets each damage first
    library.WaitForDecoding();
    SoundBank bank(&library);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(flips); ++i) {
            const std::string clip = "Shot" + std::to_string(i);
            EXPECT_EQ(bank.Samples(clip, 0.3f), SynthesizeClip(clip, 0.3f)) << flips[i].what;
        }
    }
    EXPECT_EQ(library.Decoded(), 0u);
    // One line for each damage, though each was met by the decoding ahead and then asked for
    // twice.
    EXPECT_EQ(log.Lines().size(), std::size(flips));
    for (std::size_t i = 0; i < std::size(flips); ++i)
        EXPECT_EQ(Warnings(log, "sound/flip" + std::to_string(i) + ".ogg"), 1) << flips[i].what;
}

TEST_F(SoundLibraryTest, ASpokenLineFitsItsClipAndGivesWayWithoutAVoice) {
    // A valid zip entry that is no sound: it matters only when the line is not spoken.
    const std::string archive = Write("chatter.pk3", StoredZip({{"sound/talk.ogg", "not a sound"}}));
    SoundTable table;
    table["Headshot"].speech = "Headshot!";
    table["Accomplished"].speech = "Mission accomplished, every objective taken, well done.";
    table["Accomplished"].entries = {"sound/talk.ogg"};
    SoundLibrary spoken(table, archive, log);
    const std::vector<float>* line = spoken.Sound("Headshot", 0, 1.0f);
    if (!line) GTEST_SKIP() << "no voice on this machine";
    EXPECT_GT(Rms(*line), 0.02f);
    // A clip of 1 s holds at most kSoundRate samples.
    EXPECT_LE(line->size(), static_cast<std::size_t>(kSoundRate));
    // The same address, not just equal samples.
    EXPECT_EQ(spoken.Sound("Headshot", 0, 1.0f), line);  // spoken once
    // A long line in a short clip is said faster, to fit.
    const std::vector<float>* fast = spoken.Sound("Accomplished", 0, 2.0f);
    ASSERT_NE(fast, nullptr);
    EXPECT_LE(fast->size(), static_cast<std::size_t>(2.0 * kSoundRate));
    // The broken recording behind "Accomplished" has drawn no warning so far, because the spoken
    // line was used instead.
    EXPECT_TRUE(log.Lines().empty());

    // With the voice off a line plays its recording, here a broken one: the made sound.
    SoundLibrary silent(table, archive, log, false);
    SoundBank bank(&silent);
    EXPECT_EQ(bank.Samples("Accomplished", 2.0f), SynthesizeClip("Accomplished", 2.0f));
    // This clip has a line but no recording, so with the voice off only the made sound is left.
    EXPECT_EQ(bank.Samples("Headshot", 1.0f), SynthesizeClip("Headshot", 1.0f));
    EXPECT_EQ(Warnings(log, "sound/talk.ogg"), 1);
}

TEST(SoundArchivePathTest, AGivenPathThenTheVariableThenDebiansPlace) {
    const char* saved = std::getenv(kSoundArchiveVariable);
    // Copied at once, since the setenv calls below may invalidate the pointer getenv gave.
    const std::string before = saved ? saved : "";
    setenv(kSoundArchiveVariable, "/elsewhere/sounds.pk3", 1);
    EXPECT_EQ(SoundArchivePath("/given.pk3"), "/given.pk3");
    EXPECT_EQ(SoundArchivePath(""), "/elsewhere/sounds.pk3");
    // Set but empty counts the same as not set.
    setenv(kSoundArchiveVariable, "", 1);
    EXPECT_EQ(SoundArchivePath(""), kDefaultSoundArchive);
    unsetenv(kSoundArchiveVariable);
    EXPECT_EQ(SoundArchivePath(""), kDefaultSoundArchive);
    // Puts back the value found at the start. If there was none, the unsetenv above has already
    // restored that.
    if (saved) setenv(kSoundArchiveVariable, before.c_str(), 1);
}

}  // namespace
}  // namespace platform::test
