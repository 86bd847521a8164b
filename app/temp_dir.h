#pragma once

#include <filesystem>
#include <string_view>

namespace app {

/// A fresh folder under the system's temporary folder, named `prefix` and six random letters,
/// removed with everything in it when this goes. Path() is empty when it could not be made.
///
/// A process killed before it could remove its folder leaves it behind, so each folder holds a
/// lock file ("owner.lock", with the owner's process id) that the owner keeps locked for as
/// long as it lives; the kernel lets the lock go when the process ends, however it ends. Making
/// a folder first removes the folders of the same prefix and user whose lock nobody holds. A
/// folder whose lock is held, or that has no lock file (one being made this instant, or one an
/// older build made), is never touched.
class TempDir {
public:
    explicit TempDir(std::string_view prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    /// Removes the folders under `parent` named `prefix` and six letters, of this user, whose
    /// owner is gone; returns how many. Run by the constructor.
    static int RemoveStale(const std::filesystem::path& parent, std::string_view prefix);

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

}  // namespace app
