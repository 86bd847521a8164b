#pragma once

// The archive module: reads the packed zip archives the recorded sounds and the art come in. It
// owns the open archive and the checks on every read (size, checksum, the largest entry it takes).
// It only reads, never writes an archive, and no header of it shows the zip library.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A zip archive opened for reading: the game's recorded sounds and models come packed this way.
/// Reads are checked (size and checksum), so a damaged entry gives an error rather than garbage,
/// and an entry larger than `kMaxEntryBytes` is refused before anything is allocated for it.
/// One archive may be read from several threads: reads take turns.
class Archive {
public:
    /// Larger entries are refused: no sound or model of the game comes near it, and a damaged
    /// or hostile directory may claim any size.
    static constexpr std::uint64_t kMaxEntryBytes = 64ull * 1024 * 1024;

    /// Opens the zip file at `path`; on failure returns null and says why in `error`
    /// ("no such file", "not a zip archive", ...), naming the path.
    static std::unique_ptr<Archive> Open(const std::string& path, std::string& error);

    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& Path() const { return path_; }

    /// Number of entries, folders included.
    std::size_t EntryCount() const { return names_.size(); }
    /// True when an entry has exactly this name (names use '/' and are case-sensitive).
    bool Contains(std::string_view name) const;
    /// The names of the files (not folders) that start with `prefix`, sorted.
    std::vector<std::string> List(std::string_view prefix = {}) const;
    /// The entry's uncompressed size, or -1 when there is no such entry.
    std::int64_t SizeOf(std::string_view name) const;

    /// Reads a whole entry into `bytes`. False, with `error` naming the archive and the entry,
    /// when it is missing, too large, or damaged (a short read or a wrong checksum); `bytes` is
    /// then empty.
    bool Read(std::string_view name, std::vector<std::uint8_t>& bytes, std::string& error) const;

private:
    struct Entry {
        std::string name;
        std::uint64_t index = 0;
        std::uint64_t size = 0;
        bool folder = false;
    };
    Archive() = default;
    const Entry* Find(std::string_view name) const;

    std::string path_;
    void* zip_ = nullptr;
    /// Sorted by name, for lookups and prefix listings without asking the library.
    std::vector<Entry> names_;
    mutable std::mutex readMutex_;
};

}  // namespace platform
