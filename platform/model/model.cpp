/*
 * Turns bytes held in memory into keyframe meshes, animation lists and attachment tables, and
 * works out poses from them. The two binary parsers check the magic, the version and then the
 * counts and offsets before they read records through Reader, whose getters check nothing
 * themselves. A mesh is built in order: triangle corners are merged into drawn vertices, each
 * frame is repacked in the engine's axis order with computed normals, and a sum gathered over the
 * first frame then settles the winding. PoseAt turns a time into two frames and a blend, the form
 * TagTable::Pose takes. A parser that fails returns null with a reason, so a half-built result
 * never gets out.
 */
#include "platform/model/model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {
namespace {

/// Reads little-endian values at checked offsets.
class Reader {
public:
    // Keeps a reference to the caller's bytes, which must outlive the Reader.
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    // Subtracts rather than adds, so a huge offset or count cannot wrap round and pass. With 100
    // bytes, offset 90 and count 20, the test is 20 <= 10 and fails.
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    // Copied with memcpy because an offset in a file need not be aligned for an int. The bytes are
    // taken in the host's order, which must be little-endian, and the range must already have
    // passed Has; the other getters share these rules.
    std::int32_t Int(std::size_t at) const {
        std::int32_t v;
        std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    std::int16_t Short(std::size_t at) const {
        std::int16_t v;
        std::memcpy(&v, bytes_.data() + at, 2);
        return v;
    }
    float Float(std::size_t at) const {
        float v;
        std::memcpy(&v, bytes_.data() + at, 4);
        return v;
    }
    // The text ends at the first zero byte or at the field's full length, so a name that fills its
    // field without a terminator is still read whole.
    std::string Name(std::size_t at, std::size_t length) const {
        const char* start = reinterpret_cast<const char*>(bytes_.data() + at);
        return std::string(start, strnlen(start, length));
    }
    std::uint8_t Byte(std::size_t at) const { return bytes_[at]; }

private:
    const std::vector<std::uint8_t>& bytes_;
};

/// The files' space (x forward, y left, z up) in the engine's (x right, y up, z forward).
Vec3 FromFile(float x, float y, float z) { return {-y, z, x}; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Neither index is checked: frame must be below FrameCount() and vertex below vertexCount.
Vec3 KeyframeMesh::Position(int frame, int vertex) const {
    const Frame& f = frames[static_cast<std::size_t>(frame)];
    // The frame is widened before the multiplication, so the offset into a large mesh is not
    // computed in int.
    const std::uint8_t* p = packed.data() + (static_cast<std::size_t>(frame) * vertexCount + vertex) * kStride;
    return {p[0] * f.scale.x + f.offset.x, p[1] * f.scale.y + f.offset.y, p[2] * f.scale.z + f.offset.z};
}

Vec3 KeyframeMesh::Normal(int frame, int vertex) const {
    const std::uint8_t* p = packed.data() + (static_cast<std::size_t>(frame) * vertexCount + vertex) * kStride;
    // Undoes the parser's quantising: byte 127 gives 1, and 129, which is -127 as a signed byte,
    // gives -1. The result is not normalised again, so its length is only close to one.
    const auto s = [](std::uint8_t b) { return static_cast<float>(static_cast<std::int8_t>(b)) / 127.0f; };
    return {s(p[4]), s(p[5]), s(p[6])};
}

void KeyframeMesh::Bounds(int frame, Vec3& min, Vec3& max) const {
    min = max = Vec3{};
    for (int v = 0; v < vertexCount; ++v) {
        const Vec3 p = Position(frame, v);
        // The first vertex replaces the zero box; without that the origin would always be inside
        // the bounds. A mesh with no vertices keeps the zero box.
        if (v == 0) min = max = p;
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

std::shared_ptr<KeyframeMesh> ParseKeyframeMesh(const std::vector<std::uint8_t>& bytes, std::string& error) {
    const Reader in(bytes);
    // The length test comes first, so the magic and the version are never read from a shorter
    // buffer.
    if (!in.Has(0, 68) || std::memcmp(bytes.data(), "IDP2", 4) != 0 || in.Int(4) != 8) {
        error = "not a keyframe mesh (no IDP2 version 8 header)";
        return nullptr;
    }
    const int skinWidth = in.Int(8), skinHeight = in.Int(12), frameSize = in.Int(16);
    const int skinCount = in.Int(20), xyzCount = in.Int(24), stCount = in.Int(28);
    const int triangleCount = in.Int(32), frameCount = in.Int(40);
    const int skinsAt = in.Int(44), stAt = in.Int(48), trianglesAt = in.Int(52), framesAt = in.Int(56);
    // The counts bound what is allocated below; a damaged header claims anything.
    const bool sane = skinWidth > 0 && skinHeight > 0 && skinCount >= 0 && skinCount <= 32 &&
                      xyzCount > 0 && xyzCount <= 65536 && stCount > 0 && stCount <= 65536 &&
                      triangleCount > 0 && triangleCount <= 262144 && frameCount > 0 &&
                      frameCount <= kMaxKeyframes && frameSize == 40 + 4 * xyzCount && skinsAt >= 0 &&
                      stAt >= 0 && trianglesAt >= 0 && framesAt >= 0;
    // The sanity test must stay first: a negative count turned unsigned would become a huge size.
    // With the counts bounded, the unsigned products fit in 32 bits; the largest, for triangles,
    // is 12 * 262144 = 3145728.
    if (!sane || !in.Has(static_cast<std::size_t>(skinsAt), 64u * skinCount) ||
        !in.Has(static_cast<std::size_t>(stAt), 4u * stCount) ||
        !in.Has(static_cast<std::size_t>(trianglesAt), 12u * triangleCount) ||
        !in.Has(static_cast<std::size_t>(framesAt), static_cast<std::size_t>(frameSize) * frameCount)) {
        error = "damaged keyframe mesh (a count or an offset runs outside the file)";
        return nullptr;
    }

    auto mesh = std::make_shared<KeyframeMesh>();
    for (int i = 0; i < skinCount; ++i) mesh->skins.push_back(in.Name(skinsAt + 64u * i, 64));

    // A vertex of the drawn mesh is a position with a texture coordinate: the file shares
    // positions between triangles that map them to different places of the skin.
    std::vector<std::pair<int, int>> split;  // (position, texture coordinate)
    // Maps each pair to its place in split. Corners (5,2), (7,3), (5,2), (5,9) become indices 0,
    // 1, 0, 2, and split holds three pairs.
    std::map<std::pair<int, int>, std::uint32_t> index;
    std::vector<std::uint32_t> corners;
    corners.reserve(3u * triangleCount);
    for (int t = 0; t < triangleCount; ++t) {
        const std::size_t at = trianglesAt + 12u * t;
        for (int c = 0; c < 3; ++c) {
            // A triangle is six shorts: three positions, then three texture coordinates. For its
            // last corner (c = 2) they lie at bytes 4 and 10 of the record. The values are signed,
            // so both ends of the range are checked before they index anything.
            const int xyz = in.Short(at + 2u * c), st = in.Short(at + 6u + 2u * c);
            if (xyz < 0 || xyz >= xyzCount || st < 0 || st >= stCount) {
                error = "damaged keyframe mesh (a triangle names a vertex it does not have)";
                return nullptr;
            }
            // The size of split is taken before the pair is added, so a fresh pair gets the slot
            // that the next line fills, while a known pair keeps its first number.
            auto [it, fresh] = index.try_emplace({xyz, st}, static_cast<std::uint32_t>(split.size()));
            if (fresh) split.push_back({xyz, st});
            corners.push_back(it->second);
        }
    }
    mesh->vertexCount = static_cast<int>(split.size());
    // A small file may still claim thousands of frames of a large mesh: what it unpacks to, and
    // the work of its normals, is bounded before anything a frame is allocated.
    const std::int64_t perFrame = std::max<std::int64_t>(mesh->vertexCount, triangleCount);
    // Vertices set the storage and triangles the work on normals, so the larger of the two is
    // budgeted. With 2000 a frame, 4096 frames make 8192000 and pass; with 2100 they make 8601600,
    // over the limit of 8388608. The product is 64-bit because it can exceed an int.
    if (perFrame * frameCount > kMaxMeshFrameVertices) {
        error = "keyframe mesh too large (" + std::to_string(frameCount) + " frames of " +
                std::to_string(perFrame) + " vertices, over the budget of " +
                std::to_string(kMaxMeshFrameVertices) + ")";
        return nullptr;
    }
    for (const auto& [xyz, st] : split) {
        // Texels become fractions of the skin: 64 on a skin 256 wide gives 0.25. The sizes were
        // checked to be positive, so the division is sound; the result is not clamped to 0..1.
        mesh->uvs.push_back(static_cast<float>(in.Short(stAt + 4u * st)) / skinWidth);
        mesh->uvs.push_back(static_cast<float>(in.Short(stAt + 4u * st + 2)) / skinHeight);
    }

    // Normals are worked out a frame at a time from the triangles around each position.
    std::vector<Vec3> positions(xyzCount), normals(xyzCount);
    // Resizing fills with zeros, and bytes 3 and 7 of each vertex stay that way because nothing
    // below writes them.
    mesh->packed.resize(static_cast<std::size_t>(frameCount) * mesh->vertexCount * KeyframeMesh::kStride);
    // Sums how far the faces of the first frame point away from its centre. One frame is enough,
    // as all frames share the same triangles.
    float outward = 0.0f;
    for (int f = 0; f < frameCount; ++f) {
        const std::size_t at = framesAt + static_cast<std::size_t>(frameSize) * f;
        const Vec3 scale = FromFile(in.Float(at), in.Float(at + 4), in.Float(at + 8));
        const Vec3 offset = FromFile(in.Float(at + 12), in.Float(at + 16), in.Float(at + 20));
        if (!Finite(scale) || !Finite(offset)) {
            error = "damaged keyframe mesh (a frame's scale is not a number)";
            return nullptr;
        }
        KeyframeMesh::Frame frame{in.Name(at + 24, 16), scale, offset};
        // The engine's x is the file's y reversed: its byte keeps the file's order, so the
        // scale is negative.
        const std::size_t vertsAt = at + 40;
        for (int v = 0; v < xyzCount; ++v) {
            const std::size_t p = vertsAt + 4u * v;
            // The file's y, z and x bytes pair with the reordered scale and offset. A y byte of 10
            // with file scale 2 and offset 5 is 25 in the file, and here 10 * -2 - 5 = -25 on the
            // engine's x.
            positions[v] = {in.Byte(p + 1) * scale.x + offset.x, in.Byte(p + 2) * scale.y + offset.y,
                            in.Byte(p) * scale.z + offset.z};
            // The array is reused from frame to frame, so the last frame's sums must be cleared
            // before new faces are added.
            normals[v] = {};
            // A finite scale is not enough: 1e37 times a byte of 255 already overflows a float.
            if (!Finite(positions[v])) {
                error = "damaged keyframe mesh (a frame's scale makes positions out of range)";
                return nullptr;
            }
        }
        Vec3 centre{};
        for (const Vec3& p : positions) centre = centre + p;
        centre = centre * (1.0f / xyzCount);
        for (std::size_t c = 0; c < corners.size(); c += 3) {
            const int a = split[corners[c]].first, b = split[corners[c + 1]].first, d = split[corners[c + 2]].first;
            // Left unnormalised on purpose of weighting: its length is twice the triangle's area,
            // so larger faces pull harder on the shared normal, and a triangle with no area adds
            // nothing.
            const Vec3 face = Vec3::Cross(positions[b] - positions[a], positions[d] - positions[a]);
            // Summed by file position, not by drawn vertex, so vertices split along a texture seam
            // get the same normal and shade without an edge.
            normals[a] = normals[a] + face;
            normals[b] = normals[b] + face;
            normals[d] = normals[d] + face;
            if (f == 0) outward += Vec3::Dot(face, positions[a] - centre);
        }
        std::uint8_t* out = mesh->packed.data() + static_cast<std::size_t>(f) * mesh->vertexCount * KeyframeMesh::kStride;
        for (int v = 0; v < mesh->vertexCount; ++v, out += KeyframeMesh::kStride) {
            const int xyz = split[v].first;
            const std::size_t p = vertsAt + 4u * xyz;
            // Position bytes are copied unchanged, only reordered, so unpacking them with this
            // frame's scale and offset loses nothing against the file.
            out[0] = in.Byte(p + 1);
            out[1] = in.Byte(p + 2);
            out[2] = in.Byte(p);
            // Zero when the faces round a position have no area or cancel out; such a vertex is
            // given a normal pointing up instead of a division by zero.
            const float length = normals[xyz].Magnitude();
            // Finite positions far apart still make a cross product past a float's range.
            if (!std::isfinite(length)) {
                error = "damaged keyframe mesh (a frame's scale makes normals out of range)";
                return nullptr;
            }
            // Divided, not multiplied by the inverse: a length below a float's smallest normal
            // number has an inverse past its range.
            const Vec3 n = length > 0.0f ? normals[xyz] / length : Vec3{0.0f, 1.0f, 0.0f};
            // Rounds to the nearest step, halves away from zero: 0.5 becomes 64 and -0.5 becomes
            // -64. The clamp keeps results within -127..127, so the negation used when the mesh is
            // turned round fits a signed byte.
            const auto quantise = [](float c) {
                c = std::clamp(c, -1.0f, 1.0f);
                return static_cast<std::uint8_t>(static_cast<std::int8_t>(static_cast<int>(c * 127.0f + (c < 0.0f ? -0.5f : 0.5f))));
            };
            out[4] = quantise(n.x);
            out[5] = quantise(n.y);
            out[6] = quantise(n.z);
        }
        mesh->frames.push_back(std::move(frame));
    }
    // Turning the files' space into the engine's mirrors it, which turns the winding round:
    // when the sums say the normals point inwards, reverse the triangles and the normals.
    if (outward < 0.0f) {
        // Swapping two corners reverses the winding and leaves the first corner in place. Normals
        // came from the old order, so they must be flipped along with it.
        for (std::size_t c = 0; c < corners.size(); c += 3) std::swap(corners[c + 1], corners[c + 2]);
        for (std::size_t i = 0; i < mesh->packed.size(); i += KeyframeMesh::kStride)
            for (int k = 4; k < 7; ++k)
                mesh->packed[i + k] = static_cast<std::uint8_t>(-static_cast<std::int8_t>(mesh->packed[i + k]));
    }
    mesh->indices = std::move(corners);
    return mesh;
}

KeyframePose PoseAt(const KeyframeClip& clip, float seconds, bool loop) {
    KeyframePose pose;
    // An empty clip, whose last frame is before its first, counts as one frame and so holds its
    // first.
    const int count = std::max(clip.FrameCount(), 1);
    // Negative times are held at the start of the clip.
    const float at = std::max(0.0f, seconds) * clip.fps;
    if (count == 1 || !std::isfinite(at)) {
        pose.frameA = pose.frameB = clip.first;
        return pose;
    }
    // Frames 10 to 13 at 10 a second reach the last frame at 0.3 seconds and stay there; there is
    // nothing after it to blend towards.
    if (!loop && at >= static_cast<float>(count - 1)) {
        pose.frameA = pose.frameB = clip.last;
        return pose;
    }
    const float whole = std::floor(at);
    // The wrap is done in floats because a long running time can pass an int's range. For frames
    // 10 to 13 at 10 a second, 0.75 seconds looped gives 7.5: step 3, frame 13 blending halfway
    // into frame 10.
    const int step = static_cast<int>(std::fmod(whole, static_cast<float>(count)));
    pose.frameA = clip.first + step;
    // The modulo only takes effect for a looping clip; one that does not loop has returned above
    // before its last step.
    pose.frameB = clip.first + (step + 1) % count;
    pose.blend = at - whole;
    return pose;
}

// The map's transparent comparison looks the view up without building a string. The pointer
// belongs to the table and must not outlive it.
const KeyframeClip* AnimationTable::Find(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : &it->second;
}

std::shared_ptr<AnimationTable> ParseAnimationTable(std::string_view text, std::string& error) {
    auto table = std::make_shared<AnimationTable>();
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline must empty the text here; adding one to npos would wrap to
        // zero and read the same line for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        // Words are views into the text, split at any whitespace, so tabs and a carriage return
        // before the newline do no harm.
        std::vector<std::string_view> words;
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            const std::size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            if (i > start) words.push_back(line.substr(start, i - start));
        }
        if (words.size() != 4) continue;
        int first = 0, last = 0, fps = 0;
        const auto number = [](std::string_view w, int& v) {
            // Succeeds when the word starts with a number that fits an int; what follows the
            // digits is ignored, so 12.5 reads as 12.
            return std::from_chars(w.data(), w.data() + w.size(), v).ec == std::errc{};
        };
        if (!number(words[1], first) || !number(words[2], last) || !number(words[3], fps)) continue;
        // A positive rate keeps KeyframeClip::Length from dividing by zero, and the bound on the
        // last frame keeps the clip within kMaxKeyframes.
        if (first < 0 || last < first || last >= kMaxKeyframes || fps <= 0) continue;
        // A name listed twice keeps its later line.
        table->clips[std::string(words[0])] = {first, last, static_cast<float>(fps)};
    }
    if (table->clips.empty()) {
        error = "no animation in the list";
        return nullptr;
    }
    return table;
}

// Returns the first match, or -1, which Pose accepts and answers with identity.
int TagTable::Find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

Matrix4 TagTable::Pose(int tag, int frameA, int frameB, float blend) const {
    if (tag < 0 || tag >= static_cast<int>(names.size()) || frameA < 0 || frameB < 0 ||
        frameA >= frameCount || frameB >= frameCount)
        return Matrix4::Identity();
    // Poses lie tag after tag: with 100 frames, tag 2 at frame 5 is entry 205.
    const Matrix4& a = poses[static_cast<std::size_t>(tag) * frameCount + frameA];
    const Matrix4& b = poses[static_cast<std::size_t>(tag) * frameCount + frameB];
    Matrix4 m = Matrix4::Identity();
    for (int c = 0; c < 4; ++c) {
        Vec3 v{};
        // Steps through x, y and z by index, which needs them to lie side by side in Vec3 in that
        // order.
        for (int r = 0; r < 3; ++r) (&v.x)[r] = a(r, c) + (b(r, c) - a(r, c)) * blend;
        // Blending shortens an axis: halfway between two perpendicular ones it is about 0.707
        // long. Each axis is brought back to unit length by itself; the fourth column is the point
        // and must keep its length.
        if (c < 3) v = v.Normalized();
        for (int r = 0; r < 3; ++r) m(r, c) = (&v.x)[r];
    }
    return m;
}

std::shared_ptr<TagTable> ParseTagTable(const std::vector<std::uint8_t>& bytes, std::string& error) {
    const Reader in(bytes);
    if (!in.Has(0, 32) || std::memcmp(bytes.data(), "JDP2", 4) != 0 || in.Int(4) != 1) {
        error = "not an attachment list (no JDP2 version 1 header)";
        return nullptr;
    }
    const int tagCount = in.Int(8), frameCount = in.Int(12), namesAt = in.Int(16), posesAt = in.Int(20);
    // The count limits are tested before the sizes are multiplied, so the largest product, 48 * 64
    // * 4096 = 12582912, fits in 32 bits.
    if (tagCount <= 0 || tagCount > 64 || frameCount <= 0 || frameCount > kMaxKeyframes || namesAt < 0 || posesAt < 0 ||
        !in.Has(static_cast<std::size_t>(namesAt), 64u * tagCount) ||
        !in.Has(static_cast<std::size_t>(posesAt), 48u * tagCount * frameCount)) {
        error = "damaged attachment list (a count or an offset runs outside the file)";
        return nullptr;
    }
    auto table = std::make_shared<TagTable>();
    table->frameCount = frameCount;
    for (int i = 0; i < tagCount; ++i) table->names.push_back(in.Name(namesAt + 64u * i, 64));
    table->poses.reserve(static_cast<std::size_t>(tagCount) * frameCount);
    // Records are read in file order, which is the tag by tag order that Pose indexes.
    for (int i = 0; i < tagCount * frameCount; ++i) {
        const std::size_t at = posesAt + 48u * i;
        // Three axes (the file's forward, left and up) and the point, each in the file's space:
        // the engine's right is the file's right (-left), its up the file's up, its forward the
        // file's forward, each turned into the engine's space.
        const auto read = [&](int k) { return FromFile(in.Float(at + 12u * k), in.Float(at + 12u * k + 4), in.Float(at + 12u * k + 8)); };
        const Vec3 forward = read(0), left = read(1), up = read(2), origin = read(3);
        // An unturned pose comes out as identity: the file's left (0, 1, 0) converts to (-1, 0,
        // 0), and negated it is the engine's right (1, 0, 0).
        const Vec3 right = left * -1.0f;
        Matrix4 m = Matrix4::Identity();
        const Vec3 columns[4] = {right, up, forward, origin};
        for (int c = 0; c < 4; ++c) {
            if (!Finite(columns[c])) {
                error = "damaged attachment list (a pose is not a number)";
                return nullptr;
            }
            m(0, c) = columns[c].x;
            m(1, c) = columns[c].y;
            m(2, c) = columns[c].z;
        }
        table->poses.push_back(m);
    }
    return table;
}

std::int64_t KeyframeMeshDecodedBytes(const std::vector<std::uint8_t>& bytes) {
    const Reader in(bytes);
    if (!in.Has(0, 68) || std::memcmp(bytes.data(), "IDP2", 4) != 0) return 0;
    const std::int64_t positions = in.Int(24), coordinates = in.Int(28), triangles = in.Int(32), frames = in.Int(40);
    // Zero tells the caller that the header gives nothing to weigh.
    if (positions <= 0 || coordinates <= 0 || triangles <= 0 || frames <= 0) return 0;
    // The drawn vertices are counted as the parser counts them: the triangles are few and cheap
    // to read, and three corners a triangle would weigh a soldier at three times its size.
    std::int64_t drawn = std::min(3 * triangles, positions * coordinates);
    // If the triangles cannot be read, the estimate stays at the smaller of three corners a
    // triangle and the number of possible pairs.
    const std::int32_t trianglesAt = in.Int(52);
    // The limit on triangles also bounds the list below to 786432 corners, about 3 MB.
    if (triangles <= 262144 && trianglesAt >= 0 && in.Has(static_cast<std::size_t>(trianglesAt), 12u * triangles)) {
        std::vector<std::uint32_t> corners;
        corners.reserve(3u * triangles);
        for (std::int64_t t = 0; t < triangles; ++t)
            for (int c = 0; c < 3; ++c) {
                const std::size_t at = trianglesAt + 12u * t + 2u * c;
                // Packs a corner into one sortable key, position high and texture coordinate low:
                // 3 and 5 give 196613. Going through unsigned 16 bits stops a negative short from
                // spreading its sign over the other half.
                corners.push_back(static_cast<std::uint32_t>(static_cast<std::uint16_t>(in.Short(at))) << 16 |
                                  static_cast<std::uint16_t>(in.Short(at + 6)));
            }
        // unique drops only neighbouring duplicates, so the keys must be sorted first.
        std::sort(corners.begin(), corners.end());
        drawn = std::unique(corners.begin(), corners.end()) - corners.begin();
    }
    // Takes the larger of vertices and triangles, as the parser does for its budget.
    drawn = std::max(drawn, triangles);
    // The parser refuses more than the budget, so no mesh it reads takes more.
    return std::min(std::min(frames, std::int64_t{kMaxKeyframes}) * drawn, kMaxMeshFrameVertices) *
           KeyframeMesh::kStride;
}

}  // namespace platform
