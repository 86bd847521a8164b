/*
 * Encodes small pictures with libpng and libjpeg, colouring each pixel by a formula of its
 * position, and hands the bytes to DecodePicture, so the expected RGBA can be worked out again
 * instead of stored. PNG results must match exactly, JPEG ones within a tolerance. The refusal
 * test starts from the same encoders, then cuts or overwrites bytes at offsets fixed by the two
 * formats and checks the reason given. The last test goes through the shared ArtLibrary instead
 * and is skipped where that is not available.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

#include "platform/model/art_library.h"
#include "platform/model/model.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

/// A colour that differs in every channel from pixel to pixel, so a row or channel out of place
/// shows.
std::uint8_t Sample(int x, int y, int channel) { return static_cast<std::uint8_t>(x * 17 + y * 29 + channel * 71); }

/// A picture written by libpng itself in `format`, each sample from Sample (16-bit ones carry it
/// in their high byte).
Bytes WritePng(png_uint_32 format, int width, int height) {
    // Zeroed first because libpng expects the fields not set here to be null or 0; it also refuses
    // an image whose version is not PNG_IMAGE_VERSION.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // For a palette format this counts the channels of a palette entry, 4 for RGBA, although each
    // pixel is then a single index byte.
    const int channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
    const bool linear = format & PNG_FORMAT_FLAG_LINEAR;
    std::vector<png_uint_16> wide;
    Bytes narrow;
    std::vector<png_byte> colormap;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                if (format & PNG_FORMAT_FLAG_COLORMAP) {
                    // One index per pixel: without the test on c, the four-channel loop would push
                    // it four times and shift every later pixel.
                    if (c == 0) narrow.push_back(static_cast<std::uint8_t>((x + y) % 4));
                } else if (linear) {
                    // Multiplying by 257 repeats the byte in both halves, 0x12 becoming 0x1212, so
                    // reducing the sample to 8 bits gives the byte back exactly.
                    wide.push_back(static_cast<png_uint_16>(Sample(x, y, c) * 257));
                } else {
                    narrow.push_back(Sample(x, y, c));
                }
            }
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        image.colormap_entries = 4;
        // Entry i is (60i, 60i + 1, 60i + 2) with alpha 85i, so entry 2 is 120, 121, 122, 170.
        // Alpha runs from 0 at entry 0 to 255 at entry 3, covering clear, partial and opaque.
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 4; ++c) colormap.push_back(static_cast<png_byte>(c == 3 ? 85 * i : 60 * i + c));
    }
    const void* pixels = linear ? static_cast<const void*>(wide.data()) : narrow.data();
    const void* map = colormap.empty() ? nullptr : colormap.data();
    png_alloc_size_t size = 0;
    // With no memory given, libpng only reports the size needed; the second call writes into a
    // buffer of that size. The row stride of 0 means rows are tightly packed, which is how the
    // loops filled them.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, map)) << image.message;
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, map)) << image.message;
    out.resize(size);
    return out;
}

/// A picture written by libjpeg itself: `components` 1 (grey) or 3, baseline or progressive.
Bytes WriteJpeg(int width, int height, int components, bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which already reports its
    // failures through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer with size 0 makes jpeg_mem_dest allocate and grow one itself; it then belongs
    // to the caller, hence the free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are derived from in_color_space, so that is set before. They also fill in the
    // sampling factors, so the overrides must come after or they would be lost.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Every pixel's own colour, so a decoded pixel can be held to the one written.
    for (int c = 0; c < components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(static_cast<std::size_t>(width) * components);
    // jpeg_write_scanlines advances next_scanline, which is both the loop counter and the y of the
    // row being filled.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[x * components + c] = Sample(x, static_cast<int>(info.next_scanline), c);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer pointer and size are final only once jpeg_finish_compress has flushed the output.
    // Destroying the compressor leaves this buffer alone.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

/// Where the first marker `code` (its 0xff, then the code) starts, or the size when there is none.
std::size_t FindMarker(const Bytes& bytes, std::uint8_t code) {
    // Starts at 2 to pass the start-of-image marker. It is a plain byte search that does not step
    // by segment length, so the first matching pair wins wherever it lies.
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == code) return i;
    return bytes.size();
}

TEST(Picture, DecodesEveryKindOfPngToRgba) {
    struct Case {
        const char* name;
        png_uint_32 format;
    };
    for (const Case& c : {Case{"grey", PNG_FORMAT_GRAY}, Case{"grey and alpha", PNG_FORMAT_GA},
                          Case{"RGB", PNG_FORMAT_RGB}, Case{"RGBA", PNG_FORMAT_RGBA},
                          Case{"16-bit grey", PNG_FORMAT_LINEAR_Y},
                          Case{"palette with transparency", PNG_FORMAT_RGBA_COLORMAP}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto picture = DecodePicture(WritePng(c.format, 7, 5), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 7);
        EXPECT_EQ(picture->height, 5);
        ASSERT_EQ(picture->rgba.size(), 7u * 5u * 4u);
        // These flags choose which written channel each decoded one is held to: a grey picture
        // must show its channel 0 in red, green and blue alike.
        const bool colour = c.format & PNG_FORMAT_FLAG_COLOR, alpha = c.format & PNG_FORMAT_FLAG_ALPHA;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const std::uint8_t* pixel = &picture->rgba[(y * 7 + x) * 4];
                if (c.format & PNG_FORMAT_FLAG_COLORMAP) {
                    const int i = (x + y) % 4;
                    ASSERT_EQ(pixel[0], 60 * i) << x << "," << y;
                    ASSERT_EQ(pixel[2], 60 * i + 2) << x << "," << y;
                    ASSERT_EQ(pixel[3], 85 * i) << x << "," << y;
                    continue;
                }
                for (int k = 0; k < 3; ++k) ASSERT_EQ(pixel[k], Sample(x, y, colour ? k : 0)) << x << "," << y;
                // Alpha was written as channel 1 after grey but as channel 3 after RGB; without
                // alpha the decoder must fill in 255. Samples wrap at 256: the RGBA alpha at (6,
                // 4) is 102 + 116 + 213 = 431, stored as 175.
                ASSERT_EQ(pixel[3], alpha ? Sample(x, y, colour ? 3 : 1) : 255) << x << "," << y;
            }
    }
}

TEST(Picture, DecodesBaselineProgressiveAndGreyJpegs) {
    struct Case {
        const char* name;
        int components;
        bool progressive;
    };
    for (const Case& c : {Case{"baseline", 3, false}, Case{"progressive", 3, true}, Case{"grey", 1, false}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto picture = DecodePicture(WriteJpeg(24, 16, c.components, c.progressive), error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 24);
        EXPECT_EQ(picture->height, 16);
        ASSERT_EQ(picture->rgba.size(), 24u * 16u * 4u);
        // Lossy, so near: a row or channel out of place would be far off.
        int worst = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                const std::uint8_t* pixel = &picture->rgba[(y * 24 + x) * 4];
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(pixel[k] - Sample(x, y, c.components == 1 ? 0 : k)));
                ASSERT_EQ(pixel[3], 255);
            }
        // Neighbouring channels lie 71 apart, or 185 where the sample wraps. Neighbouring rows lie
        // 29 apart, but 227 at a wrap, and since the worst pixel counts, one such place is enough
        // to fail.
        EXPECT_LT(worst, 40);
    }
}

TEST(Picture, RefusesDamagedPicturesWithTheReasonAndPrintsNothing) {
    const Bytes png = WritePng(PNG_FORMAT_RGBA, 40, 30);
    const Bytes jpeg = WriteJpeg(40, 30, 3, false);
    const Bytes progressive = WriteJpeg(40, 30, 3, true);
    // The length must not exceed the size, since the end iterator is computed without a check.
    const auto cut = [](const Bytes& bytes, std::size_t length) { return Bytes(bytes.begin(), bytes.begin() + length); };
    // Takes its bytes by value, so the original stays whole for the other cases. Inverting all
    // eight bits guarantees that the byte changes.
    const auto flip = [](Bytes bytes, std::size_t at) {
        bytes[at] ^= 0xff;
        return bytes;
    };
    const auto set = [](Bytes bytes, std::size_t at, std::initializer_list<std::uint8_t> values) {
        for (std::uint8_t v : values) bytes[at++] = v;
        return bytes;
    };
    // A tEXt chunk slipped in after the header with a CRC that does not match: the chunk itself is
    // skipped unread, its CRC still checked.
    Bytes badText = png;
    // Length 4 in big-endian order, the type, four data bytes, then the four CRC bytes: 16 in all.
    // It goes in at 33 because the signature takes 8 bytes and the header chunk 25.
    const std::uint8_t text[] = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 1, 2, 3, 4};
    badText.insert(badText.begin() + 33, std::begin(text), std::end(text));
    // 0xc4 opens a Huffman table segment and 0xda a scan. FindMarker gives the size when it finds
    // nothing, and offsets added to that would run past the end.
    const std::size_t huffman = FindMarker(jpeg, 0xc4), scan = FindMarker(jpeg, 0xda);
    ASSERT_LT(scan, jpeg.size());
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // PNG offsets: header type at 12, width at 16, bit depth at 24, CRC at 29; the closing chunk
    // is the last 12 bytes. JPEG offsets count from the marker's 0xff: a Huffman segment has its
    // class and id at +4 and its code counts from +5, a frame its height at +5 and width at +7, a
    // one-byte table choice sits at +6 in a scan.
    const std::vector<Case> cases = {
        {"PNG signature alone", cut(png, 8), "PNG"},
        {"PNG cut in its header", cut(png, 20), "PNG"},
        {"PNG cut after its header", cut(png, 33), "PNG"},
        {"PNG cut in its pixels", cut(png, png.size() / 2), "PNG"},
        {"PNG without its end", cut(png, png.size() - 12), "PNG"},
        {"PNG cut one byte short", cut(png, png.size() - 1), "PNG"},
        {"PNG header's CRC", flip(png, 29), "CRC"},
        {"PNG pixels' byte flipped", flip(png, 60), "PNG"},
        {"PNG ancillary chunk's CRC", badText, "CRC"},
        {"PNG header's type flipped", flip(png, 12), "PNG"},
        {"PNG zero wide", set(png, 16, {0, 0, 0, 0}), "PNG"},
        {"PNG two billion wide", set(png, 16, {0x7f, 0xff, 0xff, 0xff}), "PNG"},
        {"PNG bad bit depth", set(png, 24, {3}), "PNG"},
        {"JPEG start alone", cut(jpeg, 3), "JPEG"},
        {"JPEG cut in its tables", cut(jpeg, huffman + 10), "JPEG"},
        {"JPEG cut at its scan", cut(jpeg, scan), "JPEG"},
        {"JPEG cut in its pixels", cut(jpeg, (scan + jpeg.size()) / 2), "JPEG"},
        {"JPEG without its end", cut(jpeg, jpeg.size() - 2), "JPEG"},
        {"progressive JPEG cut between scans", cut(progressive, progressive.size() * 2 / 3), "JPEG"},
        // Sixteen code counts of 255 each: far more codes than the table's values can hold.
        {"JPEG Huffman table overfull", set(jpeg, huffman + 5, {255, 255, 255, 255}), "Huffman"},
        {"JPEG Huffman table class flipped", set(jpeg, huffman + 4, {0x77}), "JPEG"},
        {"JPEG scan names a missing table", set(jpeg, scan + 6, {0x33}), "JPEG"},
        {"JPEG marker flipped", flip(jpeg, huffman + 1), "JPEG"},
        {"JPEG zero high", set(jpeg, FindMarker(jpeg, 0xc0) + 5, {0, 0}), "JPEG"},
        {"JPEG 65535 by 65535", set(jpeg, FindMarker(jpeg, 0xc0) + 5, {0xff, 0xff, 0xff, 0xff}), "too large"},
    };
    // Both codecs' default handlers write to stderr, so the capture spans every case. The loop
    // uses EXPECT, not ASSERT, because an early return would leave the capture running.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodePicture(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // The size estimate must stay bounded even for headers that lie: 65535 by 65535 would be
        // about 4.29 billion pixels at four bytes each.
        EXPECT_LE(PictureDecodedBytes(c.bytes), kMaxPicturePixels * 4) << c.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The package itself, where it is installed: every format its skins come in, at its size
// (halved down to the side the phone keeps).
TEST(ArtPackage, SkinsDecodeAtTheirSizes) {
    ArtLibrary& art = ArtLibrary::Shared();
    if (!art.Available()) GTEST_SKIP() << art.Unavailable();
    struct Case {
        const char* path;
        int width;
        int height;
    };
    for (const Case& c : {Case{"models/soldiers/male/body.png", 1024, 1024},          // RGB, 2048 halved
                          Case{"models/objects/vegi/bush/bush.png", 800, 533},         // RGBA, odd height
                          Case{"models/objects/construct/container/container.png", 512, 512},  // palette
                          Case{"models/soldiers/male/head17a.png", 512, 512},          // a colour profile
                          Case{"models/objects/cars/jeep/jeep_mil.jpg", 1024, 1024},
                          Case{"models/weapons/assault/assault.jpg", 256, 128},
                          Case{"models/weapons/vhs/vhs.jpg", 512, 512}}) {              // grey
        std::string error;
        const auto skin = art.Skin(c.path, error);
        ASSERT_TRUE(skin) << c.path << ": " << error;
        EXPECT_EQ(skin->width, c.width) << c.path;
        EXPECT_EQ(skin->height, c.height) << c.path;
        // The cast comes first so the whole product is computed as size_t; the 800 by 533 skin
        // gives 1,705,600 bytes.
        EXPECT_EQ(skin->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4) << c.path;
    }
}

}  // namespace
}  // namespace platform
