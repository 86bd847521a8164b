/*
 * Keeps decoded textures by path, so each is read from the archive and decoded once per folder
 * setting. Load answers from the map first, otherwise opens the archive on demand, checks the byte
 * budget, decodes, and stores the outcome, null included. SetFolder is what clears that state and
 * lets a failed open or load be tried again.
 */
#include "platform/model/texture_library.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace platform {

TextureLibrary& TextureLibrary::Shared() {
    static TextureLibrary library;
    return library;
}

TextureLibrary::TextureLibrary() {
    // A variable that is set but empty gives an empty folder, which Open treats as switched off.
    const char* folder = std::getenv("SOLDIER_TEXTURE_DIR");
    folder_ = folder ? std::string(folder) : std::string(kDefaultFolder);
}

void TextureLibrary::SetFolder(std::string folder) {
    // Before the first open nothing has been loaded, so there is nothing to forget; naming the
    // same folder after it forces a fresh read.
    if (folder == folder_ && !opened_) return;
    folder_ = std::move(folder);
    opened_ = false;
    toldUnavailable_ = false;
    unavailable_.clear();
    archive_.reset();
    pictures_.clear();
    bytes_ = 0;
}

void TextureLibrary::Open() {
    if (opened_) return;
    // Set before the attempt, so a failed open is not repeated on every call.
    opened_ = true;
    if (folder_.empty()) {
        unavailable_ = "the world's textures are switched off";
        return;
    }
    std::string error;
    archive_ = Archive::Open(folder_ + "/" + std::string(kArchiveName), error);
    if (!archive_) unavailable_ = "no texture archive in " + folder_ + " (" + error + ")";
}

bool TextureLibrary::Available() {
    Open();
    return archive_ != nullptr;
}

const std::string& TextureLibrary::Unavailable() {
    Open();
    return unavailable_;
}

std::shared_ptr<const Picture> TextureLibrary::Load(std::string_view path, std::string& error) {
    // A failure is kept too (as null), so a missing entry is looked for and reported once.
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::shared_ptr<const Picture> loaded;
    if (!Available()) {
        // Every picture has the one cause: it is told with the first.
        if (!std::exchange(toldUnavailable_, true)) error = unavailable_;
    } else {
        std::vector<std::uint8_t> bytes;
        if (archive_->Read(path, bytes, error)) {
            // Measured before halving, so a 2048 by 2048 picture is tested as 16,777,216 bytes,
            // though bytes_ later grows only by what is kept. Unreadable headers count as 0 and
            // leave DecodePicture to give the reason.
            const std::int64_t size = PictureDecodedBytes(bytes);
            std::string why;
            if (bytes_ + size > kMaxBytes) {
                why = "the world's textures would pass their budget of " + std::to_string(kMaxBytes) + " bytes";
            } else {
                try {
                    loaded = DecodePicture(bytes, why);
                } catch (const std::bad_alloc&) {
                    why = "could not be read (out of memory)";
                }
            }
            if (loaded) bytes_ += static_cast<std::int64_t>(loaded->rgba.size());
            else error = std::string(path) + ": " + why;
        }
    }
    pictures_.emplace(std::string(path), loaded);
    return loaded;
}

}  // namespace platform
