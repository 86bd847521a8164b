/*
 * Finds art entries in the archives of one folder, decodes them and keeps each result in a map for
 * its kind. The archives open on the first question that needs them. A single ask goes through
 * Cached, which answers from the map or else reads, weighs and parses on the calling thread.
 * Prefetch fills the mesh and picture maps ahead and spreads only the decoding over threads. Both
 * add to one scene byte count, and Prefetch leaves its failure reasons in pendingErrors_ for
 * Cached to hand out. No lock guards the members, so calls on one library must not overlap.
 */
#include "platform/model/art_library.h"

#include "platform/model/internal/decode_seams.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

ArtLibrary& ArtLibrary::Shared() {
    static ArtLibrary library;
    return library;
}

ArtLibrary::ArtLibrary() {
    // A variable that is set but empty counts as set: the folder becomes "" and Open then switches
    // art off.
    const char* folder = std::getenv("SOLDIER_ART_DIR");
    folder_ = folder ? std::string(folder) : std::string(kDefaultFolder);
}

void ArtLibrary::SetFolder(std::string folder) {
    // Nothing can be cached before Open has run, so there is nothing to drop. Once opened, naming
    // the same folder again reopens its archives and reloads everything.
    if (folder == folder_ && !opened_) return;
    folder_ = std::move(folder);
    opened_ = false;
    unavailable_.clear();
    brokenArchives_.clear();
    archives_.clear();
    // Only the library's share is dropped; a mesh or picture a caller still holds lives on.
    meshes_.clear();
    pictures_.clear();
    animations_.clear();
    tags_.clear();
    pendingErrors_.clear();
    loads_ = 0;
    sceneBytes_ = 0;
}

void ArtLibrary::Open() {
    if (opened_) return;
    // Set before anything is tried, so a folder without archives is searched once and not on every
    // ask.
    opened_ = true;
    if (folder_.empty()) {
        unavailable_ = "art is switched off";
        return;
    }
    std::string reasons;
    for (std::string_view name : kArchiveNames) {
        std::string error;
        const std::string path = folder_ + "/" + std::string(name);
        if (auto archive = Archive::Open(path, error)) {
            archives_.push_back(std::move(archive));
        } else {
            reasons += (reasons.empty() ? "" : "; ") + error;
        }
    }
    // With one archive open and the other failed, unavailable_ stays empty and the reason waits in
    // brokenArchives_.
    if (archives_.empty()) unavailable_ = "no art archive in " + folder_ + " (" + reasons + ")";
    else brokenArchives_ = reasons;
}

bool ArtLibrary::Available() {
    Open();
    return !archives_.empty();
}

const std::string& ArtLibrary::Unavailable() {
    Open();
    return unavailable_;
}

bool ArtLibrary::Contains(std::string_view path) {
    Open();
    for (const auto& archive : archives_)
        if (archive->Contains(path)) return true;
    return false;
}

bool ArtLibrary::ReadEntry(std::string_view path, std::vector<std::uint8_t>& bytes, std::string& error) {
    Open();
    if (archives_.empty()) {
        error = unavailable_;
        return false;
    }
    // The first archive holding the path decides: if its read fails, later archives are not tried.
    for (const auto& archive : archives_)
        if (archive->Contains(path)) return archive->Read(path, bytes, error);
    error = "no " + std::string(path) + " in the art archives of " + folder_;
    // Said with the first missing entry only: every later one has the same cause.
    if (!brokenArchives_.empty()) error += " (" + std::exchange(brokenArchives_, {}) + ")";
    return false;
}

bool ArtLibrary::Budget(std::string_view path, std::int64_t size, std::string& error) {
    // A refused entry leaves the count as it was, so a smaller one may still fit. With 1000 MiB
    // counted, 30 MiB is refused and 20 MiB after it is accepted.
    if (sceneBytes_ + size > kMaxSceneBytes) {
        error = std::string(path) + ": the scene's art would pass its budget of " + std::to_string(kMaxSceneBytes) +
                " bytes decoded";
        return false;
    }
    sceneBytes_ += size;
    return true;
}

template <typename T, typename Parse>
std::shared_ptr<const T> ArtLibrary::Cached(std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
                                            std::string_view path, std::string& error, Parse parse,
                                            std::int64_t (*weigh)(const std::vector<std::uint8_t>&)) {
    // A failure is kept too (as null), so a missing entry is read for and reported once.
    if (auto it = cache.find(path); it != cache.end()) {
        // Prefetch stored the null but had no caller to tell. The first ask takes the reason out;
        // later asks get null and leave `error` untouched.
        if (auto pending = pendingErrors_.find(path); pending != pendingErrors_.end()) {
            error = pending->second;
            pendingErrors_.erase(pending);
        }
        return it->second;
    }
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const T> loaded;
    // A single load (the first drawn frame of something the Prefetch did not name) is part of
    // the scene as much as the batch was.
    if (ReadEntry(path, bytes, error) && (!weigh || Budget(path, weigh(bytes), error))) {
        std::string why;
        try {
            loaded = parse(bytes, why);
        } catch (const std::bad_alloc&) {
            why = "could not be read (out of memory)";
        }
        if (!loaded) error = std::string(path) + ": " + why;
    }
    ++loads_;
    cache.emplace(std::string(path), loaded);
    return loaded;
}

// Works in four steps: collect the jobs, read and weigh them in order, decode in parallel, then
// store. The maps and counters are touched only by the calling thread.
void ArtLibrary::Prefetch(const std::vector<std::string>& meshes, const std::vector<std::string>& skins) {
    struct Job {
        std::string path;
        bool mesh;
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool ready = false;
        std::shared_ptr<const KeyframeMesh> loadedMesh;
        std::shared_ptr<const Picture> loadedSkin;
    };
    std::vector<Job> jobs;
    const auto want = [&](const std::string& path, bool mesh) {
        // A path already cached as a failure counts as present, so it is not tried again.
        if (path.empty() || (mesh ? meshes_.count(path) : pictures_.count(path))) return;
        for (const Job& job : jobs)
            if (job.path == path && job.mesh == mesh) return;
        jobs.push_back({path, mesh, {}, {}, false, {}, {}});
    };
    for (const std::string& path : meshes) want(path, true);
    for (const std::string& path : skins) want(path, false);
    // The archive is read one entry at a time; decoding needs no archive and runs in parallel.
    // Each entry is weighed from its header first: what would take the scene past its budget is
    // refused before it is decoded.
    sceneBytes_ = 0;
    // Meshes come before skins and take their bytes first, so the later names are refused when the
    // budget runs out.
    for (Job& job : jobs) {
        if (!ReadEntry(job.path, job.bytes, job.error)) continue;
        const std::int64_t size = job.mesh ? KeyframeMeshDecodedBytes(job.bytes) : PictureDecodedBytes(job.bytes);
        if (!Budget(job.path, size, job.error)) {
            job.bytes.clear();
            continue;
        }
        job.ready = true;
    }
    const decode_seams::Seams& seams = decode_seams::Current();
    // Hands each index out once, so no two threads touch the same job. With 5 jobs and 4 threads,
    // 0 to 4 are worked on and 5 to 8 end the loops.
    std::atomic<std::size_t> next{0};
    const auto work = [&jobs, &next, &seams] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            Job& job = jobs[i];
            if (!job.ready) continue;
            std::string why;
            // An exception leaving a thread's function would end the process, so running out of
            // memory becomes this job's failure.
            try {
                if (job.mesh) job.loadedMesh = seams.parseMesh(job.bytes, why);
                else job.loadedSkin = seams.decodePicture(job.bytes, why);
            } catch (const std::bad_alloc&) {
                why = "could not be read (out of memory)";
            }
            if (!job.loadedMesh && !job.loadedSkin) job.error = job.path + ": " + why;
            // Swapping releases the encoded bytes at once, where clear() would keep their buffer
            // until the whole batch is done.
            std::vector<std::uint8_t>().swap(job.bytes);
        }
    };
    // A few threads share the entries; one that cannot be started leaves its share to the rest,
    // and to this thread, which works too.
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread is one of the kPrefetchThreads.
    for (unsigned i = 1; i < kPrefetchThreads; ++i) {
        try {
            pool.push_back(seams.startThread(work));
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    // The threads use jobs and next by reference, so they must end before the results are read or
    // these locals go away.
    for (std::thread& thread : pool) thread.join();
    for (Job& job : jobs) {
        ++loads_;
        if (job.mesh) meshes_.emplace(job.path, job.loadedMesh);
        else pictures_.emplace(job.path, job.loadedSkin);
        if (!job.error.empty()) pendingErrors_.emplace(job.path, job.error);
    }
}

std::shared_ptr<const KeyframeMesh> ArtLibrary::Mesh(std::string_view path, std::string& error) {
    return Cached(
        meshes_, path, error,
        [](const std::vector<std::uint8_t>& b, std::string& e) {
            return std::shared_ptr<const KeyframeMesh>(decode_seams::Current().parseMesh(b, e));
        },
        &KeyframeMeshDecodedBytes);
}

std::shared_ptr<const Picture> ArtLibrary::Skin(std::string_view path, std::string& error) {
    return Cached(
        pictures_, path, error,
        [](const std::vector<std::uint8_t>& b, std::string& e) {
            return std::shared_ptr<const Picture>(decode_seams::Current().decodePicture(b, e));
        },
        &PictureDecodedBytes);
}

std::shared_ptr<const AnimationTable> ArtLibrary::Animations(std::string_view path, std::string& error) {
    // Without a weigher the entry skips the budget. The text view points into bytes that Cached
    // frees on return.
    return Cached(animations_, path, error, [](const std::vector<std::uint8_t>& b, std::string& e) {
        return std::shared_ptr<const AnimationTable>(
            ParseAnimationTable(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), e));
    });
}

std::shared_ptr<const TagTable> ArtLibrary::Tags(std::string_view path, std::string& error) {
    return Cached(tags_, path, error, [](const std::vector<std::uint8_t>& b, std::string& e) {
        return std::shared_ptr<const TagTable>(ParseTagTable(b, e));
    });
}

}  // namespace platform
