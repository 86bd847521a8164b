#include "app/save_command.h"

#include "platform/base/log.h"
#include "platform/store/prefs_store.h"

namespace app {

int SaveCommand(const std::vector<std::string>& arguments, const std::filesystem::path& storeFile,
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

}  // namespace app
