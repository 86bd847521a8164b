#pragma once

// The model module: the art package's keyframe meshes, animation lists, attachment tags and
// pictures, read from its archives (art_library.h) and kept for the process. It owns the decoding
// and the cache. It never draws, never touches a scene and never fails loudly: missing or damaged
// art is a null answer with its reason, and the caller shows its own shapes.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace platform {

/// A mesh whose every vertex has one position a keyframe, read from a packed keyframe file
/// (the art's soldiers, weapons, cars and props). Kept as the file packs it, a byte a
/// coordinate with a scale and an offset a frame, so a soldier of a thousand frames stays a few
/// megabytes; the renderer sends it to the card as it is and blends two frames there.
///
/// Everything is already in the engine's space (x right, y up, z forward; the files have z up
/// and x forward), and triangles are wound clockwise seen from outside as the engine's are.
struct KeyframeMesh {
    struct Frame {
        std::string name;
        /// position = byte * scale + offset, per axis.
        Vec3 scale;
        Vec3 offset;
    };
    /// Bytes per vertex per frame: x, y, z, unused, then the normal as three signed bytes and
    /// one unused.
    static constexpr int kStride = 8;

    int vertexCount = 0;
    std::vector<Frame> frames;
    /// frames.size() * vertexCount * kStride bytes, frame after frame.
    std::vector<std::uint8_t> packed;
    /// Texture coordinates, two a vertex, (0, 0) at the picture's top left.
    std::vector<float> uvs;
    std::vector<std::uint32_t> indices;
    /// The skins the file names (paths inside the archive; may be empty or stale).
    std::vector<std::string> skins;

    int FrameCount() const { return static_cast<int>(frames.size()); }
    Vec3 Position(int frame, int vertex) const;
    Vec3 Normal(int frame, int vertex) const;
    /// Smallest box around a frame's vertices.
    void Bounds(int frame, Vec3& min, Vec3& max) const;
};

/// The most frames times drawn vertices (or triangles) a mesh may decode to: 64 MB packed, three
/// times the game's largest soldier, and a bound on the seconds spent working out its normals.
inline constexpr std::int64_t kMaxMeshFrameVertices = 8 * 1024 * 1024;
/// The most frames a mesh or a clip may have.
inline constexpr int kMaxKeyframes = 4096;

/// Reads a packed keyframe file (version 8, "IDP2"). Returns null and says why in `error` when
/// the bytes are not one, any count or offset in them runs outside the file, it would decode past
/// kMaxMeshFrameVertices (refused before the frames are allocated), or its numbers make positions
/// or normals that are not finite.
std::shared_ptr<KeyframeMesh> ParseKeyframeMesh(const std::vector<std::uint8_t>& bytes,
                                                std::string& error);

/// One named animation of a keyframe mesh: frames `first` to `last` at `fps`.
struct KeyframeClip {
    int first = 0;
    int last = 0;
    float fps = 10.0f;

    /// Counted wide: a hand-built clip of any two ints has a count, never an overflow.
    int FrameCount() const {
        const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
        return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaxKeyframes));
    }
    /// Seconds the clip lasts once through.
    float Length() const { return static_cast<float>(FrameCount()) / fps; }
};

/// Where a clip stands after `seconds`: the two frames to blend and how far from the first to
/// the second. A looping clip wraps round to its start; one that does not holds its last frame.
struct KeyframePose {
    int frameA = 0;
    int frameB = 0;
    float blend = 0.0f;
};
KeyframePose PoseAt(const KeyframeClip& clip, float seconds, bool loop);

/// An animation list: "name first last fps" a line, "//" comments.
struct AnimationTable {
    std::map<std::string, KeyframeClip, std::less<>> clips;
    const KeyframeClip* Find(std::string_view name) const;
};
/// Reads an animation list; lines that are not one, or whose frames run past kMaxKeyframes, are
/// skipped. An empty result is an error.
std::shared_ptr<AnimationTable> ParseAnimationTable(std::string_view text, std::string& error);

/// Attachment points a frame ("JDP2" files): for each named tag and frame, where the point sits
/// and which way it faces, in the mesh's own space (the engine's, as KeyframeMesh's).
struct TagTable {
    std::vector<std::string> names;
    int frameCount = 0;
    /// Tag after tag, frame after frame within a tag.
    std::vector<Matrix4> poses;

    int Find(std::string_view name) const;
    /// The tag's pose blended between two frames (positions lerped, axes lerped and
    /// re-orthonormalised); identity for a tag or frame out of range.
    Matrix4 Pose(int tag, int frameA, int frameB, float blend) const;
};
std::shared_ptr<TagTable> ParseTagTable(const std::vector<std::uint8_t>& bytes, std::string& error);

/// A picture as RGBA rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
/// Pictures wider than this are halved until they are not.
inline constexpr int kMaxPictureSide = 1024;
/// The most pixels a picture may decode to (64 MB of RGBA); the art's largest skin is 2048 wide.
inline constexpr std::int64_t kMaxPicturePixels = 4096 * 4096;
/// The most an entry can take once decoded, read from its header alone and never more than the
/// budgets above, so a caller can weigh a batch before allocating for it; 0 when the header is
/// not one.
std::int64_t KeyframeMeshDecodedBytes(const std::vector<std::uint8_t>& bytes);
std::int64_t PictureDecodedBytes(const std::vector<std::uint8_t>& bytes);

/// Decodes a PNG or JPEG. Null, with the reason, for anything else and for one whose header claims
/// more than kMaxPicturePixels (refused before anything is decoded).
std::shared_ptr<Picture> DecodePicture(const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace platform
