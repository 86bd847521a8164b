// One art entry as bytes, read as each kind the art comes in (keyframe mesh, attachment list,
// animation list, picture): each is read or refused with a reason, nothing read decodes past its
// budget, and no mesh, pose or clip holds a number that is not finite or a count that overflows.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    std::string error;
    if (const auto mesh = platform::ParseKeyframeMesh(bytes, error)) {
        const std::int64_t cells = static_cast<std::int64_t>(mesh->FrameCount()) * mesh->vertexCount;
        FUZZ_CHECK(cells <= platform::kMaxMeshFrameVertices, "a mesh past its budget");
        FUZZ_CHECK(static_cast<std::int64_t>(mesh->packed.size()) <= platform::KeyframeMeshDecodedBytes(bytes),
                   "a mesh larger than its header weighed");
        for (int f = 0; f < mesh->FrameCount(); ++f)
            for (int v = 0; v < mesh->vertexCount; ++v) {
                const platform::Vec3 p = mesh->Position(f, v);
                FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z), "a position not finite");
            }
    } else {
        FUZZ_CHECK(!error.empty(), "a mesh refused with no reason");
    }
    error.clear();
    if (const auto tags = platform::ParseTagTable(bytes, error)) {
        for (const platform::Matrix4& m : tags->poses)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) FUZZ_CHECK(std::isfinite(m(r, c)), "a pose not finite");
    } else {
        FUZZ_CHECK(!error.empty(), "an attachment list refused with no reason");
    }
    error.clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto clips = platform::ParseAnimationTable(text, error)) {
        for (const auto& [name, clip] : clips->clips) {
            FUZZ_CHECK(clip.FrameCount() > 0 && clip.FrameCount() <= platform::kMaxKeyframes, name);
            FUZZ_CHECK(clip.last < platform::kMaxKeyframes, "a clip past any mesh: " + name);
        }
    }
    error.clear();
    if (const auto picture = platform::DecodePicture(bytes, error)) {
        FUZZ_CHECK(static_cast<std::int64_t>(picture->width) * picture->height <= platform::kMaxPicturePixels,
                   "a picture past its budget");
        FUZZ_CHECK(picture->rgba.size() == static_cast<std::size_t>(picture->width) * picture->height * 4,
                   "a picture's pixels are not its size");
    } else {
        FUZZ_CHECK(!error.empty(), "a picture refused with no reason");
    }
    return 0;
}
