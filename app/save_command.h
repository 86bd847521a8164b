#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `soldier save backup FILE` and `soldier save restore FILE` on the save at `storeFile`:
/// `arguments` are the words after `save`. Prints what it did to `out`, why it could not to
/// `err`; returns the exit code (0 done, 1 refused or failed, 2 misused).
int SaveCommand(const std::vector<std::string>& arguments, const std::filesystem::path& storeFile,
                std::ostream& out, std::ostream& err);

}  // namespace app
