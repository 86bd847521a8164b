#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

/// Opens `file` to be written from empty, creating it if need be. A name that is a symbolic
/// link is refused rather than followed: the game writes into folders a player names (the
/// screenshots' --out, a --record file), and a link left there must not let it overwrite
/// whatever the link points at. On failure the handle is empty and `error` says why in a line.
FileHandle OpenNewFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
