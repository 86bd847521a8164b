/*
 * Builds small mesh, animation, tag and picture files in memory, byte by byte, and checks what the
 * readers make of them: the values read, the change from file axes to engine axes, and the reason
 * given for a refusal. The art library tests put such files into archives in a temporary folder
 * and ask the shared library for them, counting loads to tell a kept answer from a new one. That
 * library outlives a single test, so the fixture puts its folder back afterwards. The last test
 * reads the installed art package through the same library and is skipped where there is none.
 */
#include "platform/model/model.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/model/art_library.h"
#include "platform/model/stored_zip.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Appends the bytes as they lie in memory, so numbers go out in the host's byte order. Arrays have
// to come through this overload with their size: the one below takes its value by copy, where an
// array would decay to a pointer and the pointer's own bytes would be written.
void Put(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
// The width written is that of T. A bare 0 would be an int and add four bytes, which is why
// callers name the type, as in Put<std::uint8_t>(out, 0), wherever the file wants a narrower
// field.
template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
    Put(out, &value, sizeof value);
}

/// A keyframe file of a tetrahedron (file space: x forward, y left, z up), `frames` frames
/// that each lift it one more unit, its apex's texture coordinate shared by two triangles and
/// split for the third.
std::vector<std::uint8_t> Tetrahedron(int frames) {
    const std::uint8_t corners[4][3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}};
    const std::int16_t st[5][2] = {{0, 0}, {64, 0}, {0, 64}, {32, 32}, {60, 60}};
    // Three corner indices, then three texture coordinate indices. The last triangle pairs corner
    // 3 with coordinate 4 where the two before it use coordinate 3, and this is what makes the
    // reader split the apex.
    const std::int16_t triangles[4][6] = {
        {0, 2, 1, 0, 2, 1}, {0, 1, 3, 0, 1, 3}, {0, 3, 2, 0, 3, 2}, {1, 2, 3, 1, 2, 4}};
    // 40 bytes of scale (12), offset (12) and name (16), then four bytes for each of the four
    // corners: 56 in all.
    const std::int32_t frameSize = 40 + 4 * 4;
    std::vector<std::uint8_t> out;
    Put(out, "IDP2", 4);
    // The offsets count from the start of the file: 4 bytes of signature and 64 of header put the
    // skin name at 68, the texture coordinates at 132, the triangles at 152 and the frames at 200.
    // Adding a block or changing its size moves each offset after it, as well as the 152 that the
    // damage test writes to.
    const std::int32_t header[16] = {8, 64, 64, frameSize, 1, 4, 5, 4, 0, frames,
                                     68, 68 + 64, 68 + 64 + 20, 68 + 64 + 20 + 48, 0, 0};
    Put(out, header, sizeof header);
    char skin[64] = "models/test/tetra.png";
    Put(out, skin, sizeof skin);
    Put(out, st, sizeof st);
    Put(out, triangles, sizeof triangles);
    for (int f = 0; f < frames; ++f) {
        const float scale[3] = {0.01f, 0.01f, 0.01f}, offset[3] = {0.0f, 0.0f, static_cast<float>(f)};
        Put(out, scale, sizeof scale);
        Put(out, offset, sizeof offset);
        char name[16] = {};
        std::snprintf(name, sizeof name, "lift%d", f);
        Put(out, name, sizeof name);
        for (const auto& c : corners) {
            Put(out, c, 3);
            // The fourth byte is the format's index into a fixed table of normals. It is 0 for
            // every corner here, so the outward normals expected below cannot come from it; they
            // have to be worked out from the triangles.
            Put<std::uint8_t>(out, 0);
        }
    }
    return out;
}

TEST(KeyframeMesh, ReadsFramesInTheEnginesSpaceWithOutwardNormals) {
    std::string error;
    const auto mesh = ParseKeyframeMesh(Tetrahedron(3), error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->FrameCount(), 3);
    EXPECT_EQ(mesh->frames[1].name, "lift1");
    EXPECT_EQ(mesh->skins, std::vector<std::string>{"models/test/tetra.png"});
    // Four corners, and the apex once more for its second texture coordinate.
    EXPECT_EQ(mesh->vertexCount, 5);
    EXPECT_EQ(mesh->indices.size(), 12u);
    EXPECT_EQ(mesh->uvs.size(), 10u);

    // The file's forward corner lies on the engine's z, its left one on -x, its top one up.
    std::vector<Vec3> seen;
    // Frame 2 has a scale of 0.01 and an offset of 2 along the file's z. The forward corner (100,
    // 0, 0) becomes (1, 0, 2) in the file and (0, 2, 1) in the engine. Positions are matched in
    // any order, so the test does not fix how the reader numbers its vertices.
    for (int v = 0; v < mesh->vertexCount; ++v) seen.push_back(mesh->Position(2, v));
    const auto has = [&](Vec3 p) {
        for (const Vec3& s : seen)
            if ((s - p).Magnitude() < 1e-4f) return true;
        return false;
    };
    EXPECT_TRUE(has({0.0f, 2.0f, 1.0f}));
    EXPECT_TRUE(has({-1.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(has({0.0f, 3.0f, 0.0f}));
    Vec3 min, max;
    mesh->Bounds(0, min, max);
    EXPECT_NEAR(min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(max.y, 1.0f, 1e-4f);

    // Every normal points away from the middle, whatever the mirroring did to the winding.
    const Vec3 centre{-0.25f, 0.25f, 0.25f};
    for (int v = 0; v < mesh->vertexCount; ++v)
        EXPECT_GT(Vec3::Dot(mesh->Normal(0, v), mesh->Position(0, v) - centre), 0.0f) << v;
}

TEST(KeyframeMesh, RefusesDamagedFiles) {
    std::string error;
    std::vector<std::uint8_t> bytes = Tetrahedron(2);
    // 100 bytes keep the whole header but end inside the skin name, so the offsets it gives point
    // past the end of the data.
    EXPECT_FALSE(ParseKeyframeMesh({bytes.begin(), bytes.begin() + 100}, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;

    std::vector<std::uint8_t> wrongVertex = bytes;
    // Only four corners exist, so 40 is out of range, though the file's size and offsets are all
    // still right.
    const std::int16_t far = 40;  // the first triangle's first corner
    std::memcpy(wrongVertex.data() + 68 + 64 + 20, &far, 2);
    EXPECT_FALSE(ParseKeyframeMesh(wrongVertex, error));
    EXPECT_NE(error.find("vertex"), std::string::npos) << error;

    std::vector<std::uint8_t> huge = bytes;
    const std::int32_t frames = 1 << 30;
    std::memcpy(huge.data() + 44, &frames, 4);
    EXPECT_FALSE(ParseKeyframeMesh(huge, error));
    // Four bytes are too short as well, yet the reason has to be the format: the signature is
    // judged before the length.
    EXPECT_FALSE(ParseKeyframeMesh({'P', 'K', 3, 4}, error));
    EXPECT_NE(error.find("not a keyframe mesh"), std::string::npos);
}

/// A keyframe file of three positions drawn as `drawn` vertices (each triangle maps the three to
/// its own texture coordinates), `frames` frames of one `scale`.
std::vector<std::uint8_t> SplitTriangles(int frames, int drawn, float scale) {
    // `drawn` has to be a multiple of three, or the header would promise more texture coordinates
    // than the triangles use. There is no skin, so the coordinates start right after the header,
    // at 68.
    const int triangles = drawn / 3, frameSize = 40 + 4 * 3;
    std::vector<std::uint8_t> out;
    Put(out, "IDP2", 4);
    const std::int32_t stAt = 68, trianglesAt = stAt + 4 * drawn, framesAt = trianglesAt + 12 * triangles;
    const std::int32_t header[16] = {8, 64, 64, frameSize, 0, 3, drawn, triangles, 0, frames,
                                     68, stAt, trianglesAt, framesAt, 0, 0};
    Put(out, header, sizeof header);
    for (int i = 0; i < drawn; ++i) {
        // Each index gives a different pair, for example 63 gives (63, 0) and 64 gives (0, 1), so
        // no two drawn vertices share a texture coordinate.
        Put<std::int16_t>(out, static_cast<std::int16_t>(i % 64));
        Put<std::int16_t>(out, static_cast<std::int16_t>(i / 64));
    }
    for (int t = 0; t < triangles; ++t) {
        // The counter is a 16-bit integer so that Put writes two bytes for each index; an int
        // would double the size of the corner half and shift what follows.
        for (std::int16_t k = 0; k < 3; ++k) Put(out, k);
        for (int k = 0; k < 3; ++k) Put<std::int16_t>(out, static_cast<std::int16_t>(3 * t + k));
    }
    for (int f = 0; f < frames; ++f) {
        const float numbers[6] = {scale, scale, scale, 0.0f, 0.0f, 0.0f};
        Put(out, numbers, sizeof numbers);
        const char name[16] = "frame";
        Put(out, name, sizeof name);
        const std::uint8_t corners[3][4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}};
        Put(out, corners, sizeof corners);
    }
    return out;
}

TEST(KeyframeMesh, RefusesWhatDecodesPastTheBudgetOrOutOfRange) {
    struct Case {
        int frames, drawn;
        float scale;
        const char* refusal;  // "" when the mesh is read
    };
    // The longest edge steps are 255 times the scale. At 1e-22 the cross product is about 6.5e-40,
    // below a float's smallest normal number of about 1.2e-38. At 1e23 positions reach 2.55e25,
    // but their product, about 6.5e50, passes the float maximum of about 3.4e38. At 1e38 the
    // positions themselves pass it.
    for (const Case& c : {Case{kMaxKeyframes, 3, 0.01f, ""},
                          // 200 KB of file, 100 MB unpacked.
                          Case{kMaxKeyframes, 3072, 0.01f, "too large"},
                          // Cross products too small for a float's normal numbers: still unit normals.
                          Case{1, 3, 1e-22f, ""},
                          // Finite positions whose cross products are not.
                          Case{1, 3, 1e23f, "normals out of range"},
                          Case{1, 3, 1e38f, "positions out of range"}}) {
        std::string error;
        const auto mesh = ParseKeyframeMesh(SplitTriangles(c.frames, c.drawn, c.scale), error);
        if (*c.refusal == '\0') {
            ASSERT_TRUE(mesh) << error;
            EXPECT_EQ(mesh->FrameCount(), c.frames);
            for (int v = 0; v < mesh->vertexCount; ++v) {
                EXPECT_LE(mesh->Normal(0, v).Magnitude(), 1.01f) << c.scale;
                EXPECT_GE(mesh->Normal(0, v).Magnitude(), 0.95f) << c.scale;
            }
        } else {
            EXPECT_FALSE(mesh) << c.drawn << " " << c.scale;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
    }
}

TEST(KeyframeClips, ParsesTheListAndPosesLoopingAndHeldClips) {
    std::string error;
    // The list mixes runs of spaces, a tab and a carriage return, all of which have to separate
    // fields. The comment line and "broken", which lacks numbers, are passed over without failing
    // the rest, leaving three clips. A list with no clip left, as further down, is refused.
    const auto table = ParseAnimationTable(
        "// name start end fps\nwalk1  0  30  30\r\ndeath1\t826 856 30\ndead1 856 856 30\nbroken 5\n", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->clips.size(), 3u);
    ASSERT_TRUE(table->Find("death1"));
    EXPECT_EQ(table->Find("death1")->first, 826);
    EXPECT_FALSE(table->Find("broken"));
    EXPECT_FALSE(ParseAnimationTable("// nothing\n", error));
    // Frames past any mesh's are no clip, and a clip built by hand counts without overflowing.
    const auto wide = ParseAnimationTable("far 0 2147483647 10\nnear 0 4 10\n", error);
    ASSERT_TRUE(wide) << error;
    EXPECT_FALSE(wide->Find("far"));
    // Last minus first plus one would overflow an int here, so the count has to be capped without
    // computing that sum in int.
    EXPECT_EQ((KeyframeClip{0, 2147483647, 10.0f}.FrameCount()), kMaxKeyframes);

    const KeyframeClip walk{0, 30, 30.0f};
    struct Case {
        float seconds;
        bool loop;
        int a, b;
        float blend;
    };
    // Both ends belong to the clip, so 0 to 30 is 31 frames and a loop lasts 31/30 seconds. At
    // 31.5/30 seconds the frame position is 31.5, which wraps to 0.5: halfway from frame 0 to 1.
    // At exactly one second it is 30, whose next frame is already 0. Without looping, late times
    // hold the last frame and negative ones the first.
    for (const Case& c : {Case{0.0f, true, 0, 1, 0.0f}, Case{0.5f, true, 15, 16, 0.0f},
                          Case{1.0f + 1.0f / 60.0f, true, 30, 0, 0.5f},  // 31 frames: back to the start
                          Case{31.5f / 30.0f, true, 0, 1, 0.5f},
                          Case{30.0f / 30.0f, true, 30, 0, 0.0f}, Case{5.0f, false, 30, 30, 0.0f},
                          Case{-1.0f, false, 0, 1, 0.0f}}) {
        const KeyframePose pose = PoseAt(walk, c.seconds, c.loop);
        EXPECT_EQ(pose.frameA, c.a) << c.seconds;
        EXPECT_EQ(pose.frameB, c.b) << c.seconds;
        EXPECT_NEAR(pose.blend, c.blend, 1e-3f) << c.seconds;
    }
    // A clip of one frame has no next frame to blend toward, so even when looping both ends stay
    // on 856 and never reach 857.
    const KeyframePose held = PoseAt({856, 856, 30.0f}, 3.0f, true);
    EXPECT_EQ(held.frameA, 856);
    EXPECT_EQ(held.frameB, 856);
}

TEST(KeyframeTags, ReadsPosesTagByTagAndBlendsThem) {
    // Two tags, two frames: a tag's frames follow each other.
    std::vector<std::uint8_t> bytes;
    Put(bytes, "JDP2", 4);
    // Two tags and two frames, with the names at 32 and the poses at 160, after two names of 64
    // bytes. The two zeros written next fill the header up to those 32 bytes.
    const std::int32_t header[5] = {1, 2, 2, 32, 32 + 128};
    Put(bytes, header, sizeof header);
    Put<std::int32_t>(bytes, 0);
    Put<std::int32_t>(bytes, 0);
    char names[2][64] = {"tag_head", "tag_rweapon"};
    Put(bytes, names, sizeof names);
    for (int tag = 0; tag < 2; ++tag) {
        for (int frame = 0; frame < 2; ++frame) {
            // Axes forward, left, up, then the point, in the file's space.
            const float pose[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10.0f * tag, 0, static_cast<float>(frame)};
            Put(bytes, pose, sizeof pose);
        }
    }
    std::string error;
    const auto tags = ParseTagTable(bytes, error);
    ASSERT_TRUE(tags) << error;
    const int weapon = tags->Find("tag_rweapon");
    ASSERT_EQ(weapon, 1);
    EXPECT_EQ(tags->Find("tag_floor"), -1);
    // The weapon's poses are the third and fourth in the file, with x 10 and z 0 and 1, so halfway
    // is x 10, z 0.5. A reader that took the poses frame by frame would blend the second and
    // fourth and get 5 and 1 instead.
    const Matrix4 half = tags->Pose(weapon, 0, 1, 0.5f);
    // The file's x forward is the engine's z, its z up the engine's y.
    EXPECT_NEAR(half.GetPosition().z, 10.0f, 1e-4f);
    EXPECT_NEAR(half.GetPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(half.MultiplyVector({0, 0, 1}).z, 1.0f, 1e-4f);
    // The file's left axis is the engine's -x, so both the axis and its components change sign,
    // and an unturned tag stays unturned. With only one of the two flips this would be -1.
    EXPECT_NEAR(half.MultiplyVector({1, 0, 0}).x, 1.0f, 1e-4f);
    // A tag index out of range gives the identity. 200 bytes, below, end inside the first pose,
    // which runs from 160 to 208.
    EXPECT_EQ(tags->Pose(5, 0, 0, 0.0f), Matrix4::Identity());
    EXPECT_FALSE(ParseTagTable({bytes.begin(), bytes.begin() + 200}, error));
}

TEST(Picture, RefusesOtherFormatsAndSizesPastTheBudgetBeforeDecoding) {
    // Width and height are 0x4000 each, or 16384. Neither this nor the JPEG carries any pixel
    // data, so a refusal that names the size can only come from reading the header.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0, 0, 0x40, 0, 0, 0, 0x40, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    // A baseline frame header of 16384 by 16384, three components.
    std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xc0, 0, 17, 8, 0x40, 0, 0x40, 0, 3,
                                      1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0};
    // A whole one-pixel GIF: the decoder would read it.
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00"
                       "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* refusal;
    };
    for (const Case& c : {Case{png, "too large (16384 by 16384"}, Case{jpeg, "too large (16384 by 16384"},
                          Case{{gif, gif + sizeof gif - 1}, "only PNG or JPEG"},
                          Case{{'B', 'M', 0, 0}, "only PNG or JPEG"}, Case{{}, "not a picture"}}) {
        std::string error;
        EXPECT_FALSE(DecodePicture(c.bytes, error)) << c.refusal;
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
}

// Gives each test an empty temporary folder for its archives. The shared library's folder is read
// when the fixture is constructed, before a test can change it, and restored in TearDown, so tests
// that use the installed package still find it.
class ArtLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after
        // the call.
        std::string pattern = (fs::temp_directory_path() / "art-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        ArtLibrary::Shared().SetFolder(folder_);
        fs::remove_all(dir_);
    }
    /// A zip of stored (uncompressed) entries, written by hand: the archive module reads it.
    void WriteModels(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files,
                     const char* name = "0models.pk3") {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(test::WriteStoredZip(dir_ / name, files));
    }
    fs::path dir_;
    const std::string folder_ = ArtLibrary::Shared().Folder();
};

TEST_F(ArtLibraryTest, MissingArchivesAnswerNullWithTheReason) {
    ArtLibrary& art = ArtLibrary::Shared();
    art.SetFolder((dir_ / "nowhere").string());
    EXPECT_FALSE(art.Available());
    EXPECT_NE(art.Unavailable().find("no art archive in"), std::string::npos) << art.Unavailable();
    std::string error;
    EXPECT_FALSE(art.Mesh("models/soldiers/male/body.md2", error));
    EXPECT_EQ(error, art.Unavailable());
    art.SetFolder("");
    EXPECT_FALSE(art.Available());
}

TEST_F(ArtLibraryTest, LoadsOnceAndKeepsFailuresToo) {
    // 300 bytes of 7 lack the mesh signature, so the entry is found in the archive but cannot be
    // parsed.
    const std::vector<std::uint8_t> garbage(300, 7);
    std::string anm = "stand 0 1 10\n";
    WriteModels({{"models/t/tetra.md2", Tetrahedron(2)},
                 {"models/t/broken.md2", garbage},
                 {"models/t/tetra.anm", {anm.begin(), anm.end()}}});
    ArtLibrary& art = ArtLibrary::Shared();
    art.SetFolder(dir_.string());
    ASSERT_TRUE(art.Available()) << art.Unavailable();
    std::string error;
    const auto mesh = art.Mesh("models/t/tetra.md2", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(art.Mesh("models/t/tetra.md2", error), mesh);
    EXPECT_TRUE(art.Animations("models/t/tetra.anm", error));
    // Three requests, two loads: the second request for the mesh got the same object back. The
    // broken mesh and the missing picture then add one each, making four, while asking for the
    // broken one again adds none.
    EXPECT_EQ(art.Loads(), 2);

    error.clear();
    EXPECT_FALSE(art.Mesh("models/t/broken.md2", error));
    EXPECT_NE(error.find("models/t/broken.md2"), std::string::npos) << error;
    // The reason is given only with the first failed request. Clearing the string first is what
    // lets the next check see that nothing was written.
    error.clear();
    EXPECT_FALSE(art.Mesh("models/t/broken.md2", error));
    EXPECT_TRUE(error.empty()) << "told once: " << error;
    EXPECT_FALSE(art.Skin("models/t/none.png", error));
    EXPECT_NE(error.find("no models/t/none.png"), std::string::npos) << error;
    EXPECT_EQ(art.Loads(), 4);
}

TEST_F(ArtLibraryTest, PrefetchWeighsTheSceneBeforeDecodingIt) {
    // Headers of the largest picture the budget lets in, one more than the scene's total holds.
    const std::vector<std::uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H',
                                              'D', 'R', 0, 0, 0x10, 0, 0, 0, 0x10, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    const int count = static_cast<int>(ArtLibrary::kMaxSceneBytes / (kMaxPicturePixels * 4)) + 1;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    std::vector<std::string> skins;
    for (int i = 0; i < count; ++i) {
        skins.push_back("pics/p" + std::to_string(i) + ".png");
        files.push_back({skins.back(), header});
    }
    WriteModels(files);
    ArtLibrary& art = ArtLibrary::Shared();
    art.SetFolder(dir_.string());
    art.Prefetch({}, skins);
    EXPECT_EQ(art.Loads(), count);
    for (int i = 0; i < count; ++i) {
        std::string error;
        EXPECT_FALSE(art.Skin(skins[i], error));
        // Every one of these requests fails, since the headers have no pixels behind them, so the
        // reason is what tells them apart. Pictures are weighed in list order: if the scene held
        // four, count would be 5 and only index 4 would name the budget.
        EXPECT_EQ(error.find("scene's art would pass its budget") != std::string::npos, i == count - 1) << error;
    }
}

TEST_F(ArtLibraryTest, ABrokenArchiveBesideAGoodOneIsNamedOnce) {
    WriteModels({{"pics/a.png", std::vector<std::uint8_t>(8, 1)}}, "0pics.pk3");
    std::FILE* file = std::fopen((dir_ / "0models.pk3").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not an archive at all, only words", file);
    // Closing writes out the buffered text, so it has to come before SetFolder points the library
    // at the folder.
    std::fclose(file);
    ArtLibrary& art = ArtLibrary::Shared();
    art.SetFolder(dir_.string());
    ASSERT_TRUE(art.Available());
    std::string first, second;
    EXPECT_FALSE(art.Mesh("models/a.md2", first));
    EXPECT_FALSE(art.Mesh("models/b.md2", second));
    // One readable archive is enough for the library to be available. The first miss names the
    // broken archive as well; later ones say only that the entry is not there.
    EXPECT_NE(first.find("0models.pk3"), std::string::npos) << first;
    EXPECT_NE(second.find("no models/b.md2"), std::string::npos) << second;
    EXPECT_EQ(second.find("0models.pk3"), std::string::npos) << second;
}

// The package itself, where it is installed: a soldier's body with its clips and its hand.
TEST(ArtPackage, SoldierBodyHasItsClipsTagsAndSkin) {
    // Uses no fixture, so the library still has its own folder rather than a temporary one.
    ArtLibrary& art = ArtLibrary::Shared();
    if (!art.Available()) GTEST_SKIP() << art.Unavailable();
    std::string error;
    const auto body = art.Mesh("models/soldiers/male/body.md2", error);
    ASSERT_TRUE(body) << error;
    const auto clips = art.Animations("models/soldiers/male/body.anm", error);
    ASSERT_TRUE(clips) << error;
    for (const char* clip : {"stand1", "walk1", "cwalk1", "shoot_rifle", "death1", "dead1"}) {
        ASSERT_TRUE(clips->Find(clip)) << clip;
        // `last` is itself a frame of the clip, so it has to be strictly below the frame count.
        EXPECT_LT(clips->Find(clip)->last, body->FrameCount()) << clip;
    }
    const auto tags = art.Tags("models/soldiers/male/body.tag", error);
    ASSERT_TRUE(tags) << error;
    EXPECT_GE(tags->Find("tag_rweapon"), 0);
    // Equal counts let one frame number pick both the body's pose and the tag's.
    EXPECT_EQ(tags->frameCount, body->FrameCount());
    const auto skin = art.Skin("models/soldiers/male/body.png", error);
    ASSERT_TRUE(skin) << error;
    EXPECT_GT(skin->width, 0);
    // It stands upright: taller than wide, and lying once dead.
    Vec3 min, max;
    body->Bounds(clips->Find("stand1")->first, min, max);
    EXPECT_GT(max.y - min.y, 1.5f * (max.x - min.x));
    body->Bounds(clips->Find("dead1")->first, min, max);
    // The body may have fallen along either ground axis, so its height is held against the longer
    // of the two.
    EXPECT_LT(max.y - min.y, 0.5f * std::max(max.x - min.x, max.z - min.z));
}

}  // namespace
}  // namespace platform
