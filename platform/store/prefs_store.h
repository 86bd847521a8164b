#pragma once

// The store module: the saved values of one player, typed by key, in one SQLite file. It owns the
// file, its journal and what it does with a damaged one (set aside, never deleted). It never says
// what a key means, never takes a lock or a second thread, and no header of it shows SQLite: the
// rest of the engine sees keys and values only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;

/// The saved store: typed int, float and string values in SQLite, one row per key.
/// A read names a default returned when the key is absent or holds another type.
/// Every write is committed when it is made (WAL journal), so a crash loses nothing that was
/// written; a write of the value already stored is skipped. Reads come from memory.
/// One thread only (the game thread): the store takes no locks of its own.
class PrefsStore {
  public:
    /// Opens (or creates) the store at `file`. A file that cannot be opened or is not a store
    /// (anything but a regular file among them: it is never opened) is moved aside next to itself
    /// (never deleted), one error line goes to `log`, and a fresh store is started in its place.
    /// A journal beside the file that does not belong to it is moved aside alone and the file
    /// opens as it is. A store that cannot be written is read, and the run goes on in memory
    /// with one error line. When no file can be used at all (the folder cannot be written,
    /// another process holds the store) the values live in memory for this run.
    PrefsStore(const std::filesystem::path& file, Log& log);
    /// A store that lives in memory only (nothing is written to disk): `soldier tree`, tests.
    explicit PrefsStore(Log& log);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    /// A NaN is refused with a warning (the old value stays): SQLite cannot keep one.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes are already durable; this checkpoints the journal into the main file.
    void Save();

    /// name + decimal number with no separator: Key("AvailMissions", 3) == "AvailMissions3".
    static std::string Key(std::string_view name, int number);

    /// The file in use; empty for an in-memory store.
    const std::filesystem::path& File() const;
    /// Where a broken file was moved at open, empty when none was.
    const std::filesystem::path& MovedAside() const;
    /// Where a journal of another file was moved at open, empty when none was.
    const std::filesystem::path& JournalMovedAside() const;

    /// Copies the store as of its last write to `to`, one file without a journal, through
    /// SQLite's online backup. `to` may be a save of this game (it is replaced) or nothing.
    /// Returns why it failed, empty on success.
    std::string BackupTo(const std::filesystem::path& to);
    /// Replaces the store with the save file `from`, once `from` is known to be a save of this
    /// game; the file it replaces is moved to `keptAside` (left empty when it held no key).
    /// Returns why it failed (then nothing changed), empty on success.
    std::string RestoreFrom(const std::filesystem::path& from, std::filesystem::path& keptAside);
    /// Why `file` is not a save of this game, empty when it is; reads it without changing it.
    static std::string NotASave(const std::filesystem::path& file);

    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        int intValue;
        float floatValue;
        std::string stringValue;
    };
    /// Every stored key in key order (for `print prefs`); only the field of `type` is meaningful.
    std::vector<Entry> Entries() const;
    /// Visits every stored key in key order.
    template <typename F>
    void ForEach(F&& visit) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

template <typename F>
void PrefsStore::ForEach(F&& visit) const {
    for (const Entry& e : Entries()) visit(e);
}

}  // namespace platform
