#pragma once

// Only platform/model builds this: its library and its own tests define SOLDIER_MODULE_MODEL.
#if !defined(SOLDIER_MODULE_MODEL)
#error "platform/model/internal/decode_seams.h is internal to platform/model; include platform/model/art_library.h instead"
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/model/model.h"

namespace platform::decode_seams {

/// How the art library starts a decoding thread and decodes an entry. The game keeps the real
/// ones; a test puts in a start that throws std::system_error, as std::thread does when the
/// system has no thread to give, or a decode that runs out of memory, and puts them back after.
struct Seams {
    std::function<std::thread(std::function<void()>)> startThread;
    std::function<std::shared_ptr<KeyframeMesh>(const std::vector<std::uint8_t>&, std::string&)> parseMesh;
    std::function<std::shared_ptr<Picture>(const std::vector<std::uint8_t>&, std::string&)> decodePicture;
};

/// The seams in use (called from the decoding threads too: set them only between Prefetches).
Seams& Current();
/// The real ones back.
void Restore();

}  // namespace platform::decode_seams
