// A zip archive as bytes on disk, the way the game's packed sounds and models arrive: it opens
// or says why, every entry it lists reads whole or fails with an error, and nothing a damaged
// directory claims is allocated beyond the archive's limit.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/temp_dir.h"
#include "fuzz/fuzz_check.h"
#include "platform/archive/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const app::TempDir dir("soldier-fuzz-archive");
    const std::string path = (dir.Path() / "pack.zip").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    const auto archive = platform::Archive::Open(path, error);
    if (!archive) {
        FUZZ_CHECK(!error.empty(), "an archive refused with no reason");
        FUZZ_CHECK(error.find(path) != std::string::npos, "the reason names no path: " + error);
        return 0;
    }
    const std::vector<std::string> files = archive->List();
    FUZZ_CHECK(files.size() <= archive->EntryCount(), "more files than entries");
    for (const std::string& name : files) {
        FUZZ_CHECK(archive->Contains(name), "a listed entry is not contained: " + name);
        const std::int64_t claimed = archive->SizeOf(name);
        FUZZ_CHECK(claimed >= 0, "a listed entry has no size: " + name);
        std::vector<std::uint8_t> bytes{1, 2, 3};
        std::string why;
        if (archive->Read(name, bytes, why)) {
            FUZZ_CHECK(why.empty(), why);
            FUZZ_CHECK(static_cast<std::int64_t>(bytes.size()) == claimed,
                       "read a size other than the entry's: " + name);
            FUZZ_CHECK(bytes.size() <= platform::Archive::kMaxEntryBytes, name);
        } else {
            FUZZ_CHECK(!why.empty(), "a failed read with no reason: " + name);
            FUZZ_CHECK(bytes.empty(), "a failed read left bytes: " + name);
        }
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    FUZZ_CHECK(!archive->Read("no/such/entry\x01", bytes, why) && !why.empty(), "a missing entry");
    return 0;
}
