#include "app/temp_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOwnerFile = "owner.lock";
// The lock file is made and locked under this name, then renamed: a sweep never sees an
// owner's lock file before it is locked.
constexpr const char* kOwnerFileMaking = "owner.lock.new";
constexpr std::size_t kRandomLetters = 6;  // mkdtemp's XXXXXX

}  // namespace

int TempDir::RemoveStale(const fs::path& parent, std::string_view prefix) {
    const std::string head = std::string(prefix) + "-";
    std::vector<fs::path> candidates;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == head.size() + kRandomLetters && name.rfind(head, 0) == 0)
            candidates.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& folder : candidates) {
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const fs::path owner = folder / kOwnerFile;
        const int fd = ::open(owner.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Locked here means its owner is gone. The file must still be the one at that name: an
        // owner that removed its folder as it ended lets the lock go after the removal, and a
        // new folder could in theory take the same name meanwhile.
        struct stat locked {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &locked) == 0 &&
            ::lstat(owner.c_str(), &named) == 0 && locked.st_ino == named.st_ino &&
            locked.st_dev == named.st_dev) {
            std::error_code ignored;
            if (fs::remove_all(folder, ignored) > 0) ++removed;
        }
        ::close(fd);
    }
    return removed;
}

TempDir::TempDir(std::string_view prefix) {
    std::error_code ec;
    const fs::path parent = fs::temp_directory_path(ec);
    if (ec) return;
    RemoveStale(parent, prefix);
    std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    const fs::path making = path_ / kOwnerFileMaking;
    lock_ = ::open(making.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock_ < 0) return;  // a folder without a lock file is never swept: only this run removes it
    if (::flock(lock_, LOCK_EX) != 0) {
        ::close(lock_);
        lock_ = -1;
        fs::remove(making, ec);
        return;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::write(lock_, pid.data(), pid.size()) < 0) {
        // The process id is for a person looking; the lock alone marks the owner.
    }
    fs::rename(making, path_ / kOwnerFile, ec);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Removed while still locked, so no sweep takes it for a folder left behind.
    if (!path_.empty()) fs::remove_all(path_, ignored);
    if (lock_ >= 0) ::close(lock_);
}

}  // namespace app
