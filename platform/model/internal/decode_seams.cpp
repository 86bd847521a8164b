/*
 * Holds one process-wide set of decoding hooks, built from the real ones on first use.
 */
#include "platform/model/internal/decode_seams.h"

#include <utility>

namespace platform::decode_seams {
namespace {

Seams Real() {
    return {[](std::function<void()> work) { return std::thread(std::move(work)); }, &ParseKeyframeMesh,
            &DecodePicture};
}

}  // namespace

Seams& Current() {
    static Seams seams = Real();
    return seams;
}

// Assigns in place, so references from Current() stay valid.
void Restore() { Current() = Real(); }

}  // namespace platform::decode_seams
