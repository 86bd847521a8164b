/*
 * Reads zip archives through libzip, working from an index of its own. Open copies each readable
 * directory entry's name, position and size into a list and sorts it by name; from then on
 * lookups, listings and size queries use that list without touching the library. Read goes back to
 * the library with the stored position, one thread at a time, and gives either the whole entry or
 * an error with an empty buffer.
 */
#include "platform/archive/archive.h"

#include <zip.h>

#include <algorithm>

namespace platform {

namespace {

zip_t* AsZip(void* handle) { return static_cast<zip_t*>(handle); }

// The text returned by the library belongs to the error object, so it is copied into a string
// before the object is finalized.
std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

std::unique_ptr<Archive> Archive::Open(const std::string& path, std::string& error) {
    int code = 0;
    // The consistency flag makes the library compare the archive's headers while opening, so a
    // mismatch fails here rather than at a later read.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (zip == nullptr) {
        error = "cannot open archive " + path + ": " + ErrorText(code);
        return nullptr;
    }
    std::unique_ptr<Archive> archive(new Archive());
    archive->path_ = path;
    archive->zip_ = zip;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    archive->names_.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry that cannot be described is left out, so EntryCount may be lower than the
        // library's own count.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_NAME) == 0 || stat.name == nullptr) {
            continue;
        }
        Entry entry;
        entry.name = stat.name;
        // Sorting moves entries about, so the library's position is kept for opening the entry
        // later.
        entry.index = static_cast<zip_uint64_t>(i);
        entry.size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
        entry.folder = !entry.name.empty() && entry.name.back() == '/';
        archive->names_.push_back(std::move(entry));
    }
    // Lookups use binary search and need this order. Being stable, the sort keeps equal names in
    // archive order, so Find returns the first of them.
    std::stable_sort(archive->names_.begin(), archive->names_.end(),
                     [](const Entry& a, const Entry& b) { return a.name < b.name; });
    error.clear();
    return archive;
}

Archive::~Archive() {
    if (zip_ != nullptr) {
        // Discarding closes the handle without writing anything back.
        zip_discard(AsZip(zip_));
    }
}

const Archive::Entry* Archive::Find(std::string_view name) const {
    auto it = std::lower_bound(names_.begin(), names_.end(), name,
                               [](const Entry& e, std::string_view n) { return e.name < n; });
    if (it == names_.end() || it->name != name) {
        return nullptr;
    }
    return &*it;
}

bool Archive::Contains(std::string_view name) const { return Find(name) != nullptr; }

std::vector<std::string> Archive::List(std::string_view prefix) const {
    std::vector<std::string> out;
    auto it = std::lower_bound(names_.begin(), names_.end(), prefix,
                               [](const Entry& e, std::string_view n) { return e.name < n; });
    // Names sharing a prefix are neighbours once sorted. With art/x, snd/, snd/a, snd/b and tex/c,
    // the prefix snd/ starts at the folder, skips it, takes two files and stops at tex/c.
    for (; it != names_.end() && std::string_view(it->name).substr(0, prefix.size()) == prefix; ++it) {
        if (!it->folder) {
            out.push_back(it->name);
        }
    }
    return out;
}

std::int64_t Archive::SizeOf(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry == nullptr ? -1 : static_cast<std::int64_t>(entry->size);
}

// A successful read leaves `error` as it was, so the return value is what tells the outcome.
bool Archive::Read(std::string_view name, std::vector<std::uint8_t>& bytes, std::string& error) const {
    bytes.clear();
    const std::string where = path_ + ": " + std::string(name);
    const Entry* entry = Find(name);
    if (entry == nullptr || entry->folder) {
        error = "no entry " + where;
        return false;
    }
    if (entry->size > kMaxEntryBytes) {
        error = "entry too large (" + std::to_string(entry->size) + " bytes) " + where;
        return false;
    }
    std::lock_guard<std::mutex> lock(readMutex_);
    zip_file_t* file = zip_fopen_index(AsZip(zip_), entry->index, 0);
    if (file == nullptr) {
        error = "cannot read " + where + ": " + zip_strerror(AsZip(zip_));
        return false;
    }
    bytes.resize(static_cast<std::size_t>(entry->size));
    zip_uint64_t done = 0;
    bool ok = true;
    // The library may hand over fewer bytes than asked, so reading goes on until the listed size
    // is reached. An empty entry skips the loop but still gets the extra read below.
    while (done < entry->size) {
        const zip_int64_t got = zip_fread(file, bytes.data() + done, entry->size - done);
        if (got <= 0) {
            ok = false;
            break;
        }
        done += static_cast<zip_uint64_t>(got);
    }
    // One more read past the end: it is where the library checks the checksum, and an entry
    // longer than its directory says must not pass for whole.
    std::uint8_t extra = 0;
    if (ok && zip_fread(file, &extra, 1) != 0) {
        ok = false;
    }
    if (!ok) {
        // The error belongs to the open file, so its text is taken before the file is closed.
        zip_error_t* fileError = zip_file_get_error(file);
        error = "damaged entry " + where + ": " +
                (fileError != nullptr && zip_error_code_zip(fileError) != ZIP_ER_OK
                     ? std::string(zip_error_strerror(fileError))
                     : std::string("short read"));
        bytes.clear();
    }
    zip_fclose(file);
    return ok;
}

}  // namespace platform
