#include "platform/base/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

FileHandle OpenNewFile(const std::filesystem::path& file, std::string& error) {
    FileHandle none(nullptr, &std::fclose);
    // The link is refused by the open itself, so nothing can swap one in between a check and
    // the write.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int why = errno;
        error = why == ELOOP ? file.string() + " is a link; refusing to write through it"
                             : "cannot write " + file.string() + ": " + std::strerror(why);
        return none;
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return none;
    }
    return FileHandle(out, &std::fclose);
}

}  // namespace platform
