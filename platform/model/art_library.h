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

/// The art on disk: the packed archives of a free war-game art package (meshes, skins,
/// animation lists, attachment points; pictures), read on first use and kept for the rest of
/// the process, so a scene loaded again costs nothing. Everything asked for is looked up by its
/// path inside the archives ("models/weapons/sniper/sniper.md2").
///
/// When the archives are not there, or an entry is missing or damaged, the answer is null and
/// the reason is given once: the caller draws its own shapes instead.
class ArtLibrary {
public:
    /// Where Debian puts the package's archives.
    static constexpr std::string_view kDefaultFolder = "/usr/share/games/ufoai/base";
    /// The archives read from the folder, in the order they are searched.
    static constexpr std::string_view kArchiveNames[] = {"0models.pk3", "0pics.pk3"};

    /// The most bytes a scene's meshes and skins decode to, weighed from the entries' headers:
    /// its Prefetch and the single loads after it until the next one; several times what the
    /// busiest scene's art takes.
    static constexpr std::int64_t kMaxSceneBytes = 1024ll * 1024 * 1024;
    /// Threads that decode a Prefetch, this one among them.
    static constexpr unsigned kPrefetchThreads = 4;

    /// The one the game draws from. Its folder is SOLDIER_ART_DIR when set, else the default.
    static ArtLibrary& Shared();

    /// Reads from another folder from now on ("" switches art off); forgets what was loaded.
    void SetFolder(std::string folder);
    const std::string& Folder() const { return folder_; }

    /// Whether at least one archive opened. When none did, `why` says what was tried.
    bool Available();
    /// Why the archives are not available ("" while they are).
    const std::string& Unavailable();
    bool Contains(std::string_view path);

    /// Null when missing or damaged; `error` then says why (only on the first ask of a path).
    std::shared_ptr<const KeyframeMesh> Mesh(std::string_view path, std::string& error);
    std::shared_ptr<const Picture> Skin(std::string_view path, std::string& error);
    std::shared_ptr<const AnimationTable> Animations(std::string_view path, std::string& error);
    std::shared_ptr<const TagTable> Tags(std::string_view path, std::string& error);

    /// Reads the meshes and skins named that are not loaded yet, decoding them on a few threads
    /// (a scene's art comes in one go at its start, so this starts the scene's byte count); what
    /// fails, runs out of memory or would take the scene past kMaxSceneBytes is kept as a
    /// failure, its reason given by the next ask. Threads that cannot be started leave their
    /// share to the others and to the calling thread.
    void Prefetch(const std::vector<std::string>& meshes, const std::vector<std::string>& skins);

    /// How many things have been read and decoded since the folder was set (a second ask of one
    /// path is served from the cache and counts nothing).
    int Loads() const { return loads_; }
    /// What the meshes and skins read since the last Prefetch decode to, weighed from their
    /// headers (the number held against kMaxSceneBytes).
    std::int64_t SceneBytes() const { return sceneBytes_; }

private:
    ArtLibrary();
    void Open();
    bool ReadEntry(std::string_view path, std::vector<std::uint8_t>& bytes, std::string& error);
    /// Whether an entry that decodes to `size` bytes still fits the scene's budget; counts it
    /// when it does, says why not in `error` when it does not.
    bool Budget(std::string_view path, std::int64_t size, std::string& error);
    /// `weigh` (null for the small text entries) tells what an entry decodes to from its bytes.
    template <typename T, typename Parse>
    std::shared_ptr<const T> Cached(std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
                                    std::string_view path, std::string& error, Parse parse,
                                    std::int64_t (*weigh)(const std::vector<std::uint8_t>&) = nullptr);

    std::string folder_;
    bool opened_ = false;
    std::string unavailable_;
    /// Why an archive did not open while another did; told with the first missing entry.
    std::string brokenArchives_;
    std::vector<std::unique_ptr<Archive>> archives_;
    std::map<std::string, std::shared_ptr<const KeyframeMesh>, std::less<>> meshes_;
    std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
    std::map<std::string, std::shared_ptr<const AnimationTable>, std::less<>> animations_;
    std::map<std::string, std::shared_ptr<const TagTable>, std::less<>> tags_;
    int loads_ = 0;
    std::int64_t sceneBytes_ = 0;
    /// Why a prefetched path failed, told on its first ask.
    std::map<std::string, std::string, std::less<>> pendingErrors_;
};

}  // namespace platform
