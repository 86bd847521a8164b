#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/model/model.h"

namespace platform {

/// The world's tiling pictures: the texture package's one archive (ground, walls, concrete,
/// metal, each with its normal map), read in place on first use and kept for the process, like
/// the art (see ArtLibrary). Asked by path inside the archive ("textures/tex_nature/dirt001.png").
///
/// When the archive is not there, or an entry is missing or damaged, the answer is null and the
/// reason is given on the first ask only: the world keeps its plain colours.
class TextureLibrary {
public:
    /// Debian puts the texture package's archive beside the art's.
    static constexpr std::string_view kDefaultFolder = "/usr/share/games/ufoai/base";
    static constexpr std::string_view kArchiveName = "0textures.pk3";
    /// The most bytes the pictures kept may take decoded: a scene wears a dozen at most, each
    /// at most kMaxPictureSide square.
    static constexpr std::int64_t kMaxBytes = 256ll * 1024 * 1024;

    /// The one the game draws from. Its folder is SOLDIER_TEXTURE_DIR when set, else the default.
    static TextureLibrary& Shared();

    /// Reads from another folder from now on ("" switches the pictures off); forgets what was
    /// loaded.
    void SetFolder(std::string folder);
    const std::string& Folder() const { return folder_; }

    /// Whether the archive opened; when not, Unavailable() says why.
    bool Available();
    const std::string& Unavailable();

    /// Null when missing, damaged or past kMaxBytes; `error` then says why (only on the first
    /// ask of a path, and only the archive's reason, once, while the archive is missing).
    std::shared_ptr<const Picture> Load(std::string_view path, std::string& error);

    /// Decoded bytes of the pictures kept.
    std::int64_t Bytes() const { return bytes_; }

private:
    TextureLibrary();
    void Open();

    std::string folder_;
    bool opened_ = false;
    bool toldUnavailable_ = false;
    std::string unavailable_;
    std::unique_ptr<Archive> archive_;
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
    std::int64_t bytes_ = 0;
};

}  // namespace platform
