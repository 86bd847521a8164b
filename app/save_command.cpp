#include "app/save_command.h"

#include <unistd.h>

#include <system_error>

#include "platform/base/log.h"
#include "platform/store/prefs_store.h"

namespace app {

namespace {

// The save's folder or the save itself cannot be written: then the store only reads it, and the
// command must say so rather than send the player looking for a running game.
bool ReadOnly(const std::filesystem::path& storeFile) {
    const std::filesystem::path folder =
        storeFile.has_parent_path() ? storeFile.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return true;
    return ::access(storeFile.c_str(), F_OK) == 0 && ::access(storeFile.c_str(), W_OK) != 0;
}

int Run(const std::vector<std::string>& arguments, const std::filesystem::path& storeFile,
        std::ostream& out, std::ostream& err) {
    if (arguments.size() != 2 || (arguments[0] != "backup" && arguments[0] != "restore")) {
        err << "soldier: save takes `backup FILE` or `restore FILE`\n(see soldier --help)\n";
        return 2;
    }
    const bool backup = arguments[0] == "backup";
    const std::filesystem::path target = arguments[1];
    std::error_code ec;
    if (backup && !std::filesystem::exists(storeFile, ec)) {
        err << "soldier: there is no save at " << storeFile.string() << "\n";
        return 1;
    }
    // A restore checks the file before the save is even opened, so a wrong file changes nothing.
    if (!backup) {
        if (std::string why = platform::PrefsStore::NotASave(target); !why.empty()) {
            err << "soldier: " << target.string() << " is not a save of this game (" << why
                << "); the save was left as it is\n";
            return 1;
        }
    }

    // Opened as the game opens it, with the same repairs and the same lock: while the game
    // runs, the save is held and the command says so instead of copying a moving file.
    platform::Log log;
    platform::PrefsStore store(storeFile, log);
    for (const platform::Log::Line& line : log.Lines()) err << line.text << "\n";
    if (store.File().empty() && ReadOnly(storeFile)) {
        err << "soldier: the save " << storeFile.string()
            << " or its folder cannot be written; nothing was changed\n";
        return 1;
    }
    if (store.File().empty()) {
        err << "soldier: cannot open the save " << storeFile.string()
            << " (is the game running? close it and try again)\n";
        return 1;
    }
    const std::size_t keys = store.Entries().size();
    if (backup) {
        if (std::string error = store.BackupTo(target); !error.empty()) {
            err << "soldier: backup failed: " << error << "\n";
            return 1;
        }
        out << "Backed up " << keys << " keys of " << storeFile.string() << " to "
            << target.string() << "\n";
        return 0;
    }
    std::filesystem::path kept;
    if (std::string error = store.RestoreFrom(target, kept); !error.empty()) {
        err << "soldier: restore failed: " << error << "\n";
        return 1;
    }
    out << "Restored " << store.Entries().size() << " keys from " << target.string() << " into "
        << storeFile.string() << "\n";
    if (!kept.empty()) out << "The save it replaced (" << keys << " keys) is kept at " << kept.string() << "\n";
    return 0;
}

}  // namespace

int SaveCommand(const std::vector<std::string>& arguments, const std::filesystem::path& storeFile,
                std::ostream& out, std::ostream& err) {
    // Every step checks its own paths; this is the last guard, so a path the checks missed
    // gives a message and exit 1 rather than an abort.
    try {
        return Run(arguments, storeFile, out, err);
    } catch (const std::filesystem::filesystem_error& e) {
        err << "soldier: " << arguments[0] << " failed: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
