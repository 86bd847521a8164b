#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/model/internal/picture_reader.h"

namespace platform::model {
namespace {

/// Plain data only: libpng leaves a failed read by a long jump back into RunPng, which must not
/// cross anything with a destructor.
struct PngRun {
    PictureRead* read = nullptr;
    std::size_t at = 0;
    /// Set once libpng has read and checked the header and asks for what follows.
    bool sized = false;
    char reason[256] = {};
};

/// The signature and the header chunk, which must come first and be 13 bytes long.
constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;

void Remember(PngRun& run, png_const_charp message) {
    if (run.reason[0] == '\0') std::snprintf(run.reason, sizeof run.reason, "%s", message ? message : "unknown");
}

void PngFails(png_structp png, png_const_charp message) {
    Remember(*static_cast<PngRun*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

// libpng's warnings are of two kinds: damage it reads past (a stray chunk, extra or missing
// data, a chunk's CRC), which RunPng turns into errors, and advice about its own use; the advice
// is dropped.
void PngWarns(png_structp, png_const_charp) {}

/// The chunks a skin can carry that nothing here uses: colour profiles, gamma, text, dates. libpng
/// skips them unparsed (their CRC still checked), so the only chunks it reads into are the
/// header, the palette, its transparency and the pixels.
constexpr png_byte kUnusedChunks[] = "bKGD" "\0" "cHRM" "\0" "eXIf" "\0" "gAMA" "\0" "hIST" "\0" "iCCP" "\0"
                                     "iTXt" "\0" "oFFs" "\0" "pCAL" "\0" "pHYs" "\0" "sBIT" "\0" "sCAL" "\0"
                                     "sPLT" "\0" "sRGB" "\0" "tEXt" "\0" "tIME" "\0" "zTXt";

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* run = static_cast<PngRun*>(png_get_io_ptr(png));
    // Weighing reads the header alone: what follows may be cut or damaged and is judged when
    // the pixels are decoded.
    if (!run->read->rgba && run->at >= kHeaderEnd) {
        run->sized = true;
        png_longjmp(png, 1);
    }
    if (count > run->read->size - run->at) png_error(png, "the file ends early");
    std::memcpy(out, run->read->data + run->at, count);
    run->at += count;
}

/// The whole read, between one setjmp and its cleanup.
bool RunPng(PngRun& run) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &run, PngFails, PngWarns);
    if (!png) {
        Remember(run, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        Remember(run, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        if (run.sized) {
            run.read->width = static_cast<int>(png_get_image_width(png, info));
            run.read->height = static_cast<int>(png_get_image_height(png, info));
        }
        png_destroy_read_struct(&png, &info, nullptr);
        return run.sized;
    }
    png_set_read_fn(png, &run, ReadBytes);
    // A header is weighed by the size it claims; its CRC, like every other, is checked when the
    // picture is decoded.
    if (run.read->rgba) png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    else png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks, sizeof kUnusedChunks / 5);
    png_read_info(png, info);
    PictureRead& read = *run.read;
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (static_cast<int>(width) != read.width || static_cast<int>(height) != read.height)
        png_error(png, "not the size it was weighed at");
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != stride) png_error(png, "rows not of four bytes a pixel");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, read.rgba + y * stride, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool ReadPng(PictureRead& read, std::string& error) {
    PngRun run;
    run.read = &read;
    if (RunPng(run)) return true;
    error = std::string("a damaged PNG (") + run.reason + ")";
    return false;
}

}  // namespace platform::model
