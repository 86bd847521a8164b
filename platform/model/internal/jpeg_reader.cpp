#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h needs FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/model/internal/picture_reader.h"

namespace platform::model {
namespace {

/// A progressive JPEG may hold any number of scans, each a pass over the whole picture; the art's
/// are baseline, and a few hundred is far past any encoder's output.
constexpr int kMaxScans = 256;
/// What libjpeg may allocate for a picture within the budget (a progressive picture keeps every
/// coefficient until its last scan); a file that would need more fails.
constexpr long kMaxJpegMemory = 256L << 20;

/// Plain data only: libjpeg leaves a failed read by a long jump back into RunJpeg, which must not
/// cross anything with a destructor. The error manager comes first so libjpeg's pointer to it is
/// a pointer to this.
struct JpegRun {
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    PictureRead* read = nullptr;
    char reason[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void Fail(j_common_ptr info) {
    auto* run = reinterpret_cast<JpegRun*>(info->err);
    if (run->reason[0] == '\0') info->err->format_message(info, run->reason);
    std::longjmp(run->jump, 1);
}

// libjpeg's warnings (level -1) all mean damage it would paper over (data cut short, extra bytes
// between markers, a bad Huffman code), so each fails the picture; its trace messages are dropped.
void Message(j_common_ptr info, int level) {
    if (level < 0) Fail(info);
}

void Silent(j_common_ptr) {}

void CountScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        auto* run = reinterpret_cast<JpegRun*>(info->err);
        std::snprintf(run->reason, sizeof run->reason, "more than %d scans", kMaxScans);
        std::longjmp(run->jump, 1);
    }
}

/// The whole read, between one setjmp and its cleanup.
bool RunJpeg(JpegRun& run, jpeg_decompress_struct& info) {
    info.err = jpeg_std_error(&run.errors);
    run.errors.error_exit = Fail;
    run.errors.emit_message = Message;
    run.errors.output_message = Silent;
    run.progress.progress_monitor = CountScans;
    if (setjmp(run.jump)) {
        // Weighing needs the frame's size alone: once libjpeg has read it and checked it against
        // the frame's length, what follows may be cut or damaged and is judged when the pixels
        // are decoded.
        const bool sized = !run.read->rgba && info.comp_info && info.image_width > 0 && info.image_height > 0;
        if (sized) {
            run.read->width = static_cast<int>(info.image_width);
            run.read->height = static_cast<int>(info.image_height);
        }
        jpeg_destroy_decompress(&info);
        return sized;
    }
    jpeg_create_decompress(&info);
    info.progress = &run.progress;
    info.mem->max_memory_to_use = kMaxJpegMemory;
    PictureRead& read = *run.read;
    jpeg_mem_src(&info, read.data, static_cast<unsigned long>(read.size));
    jpeg_read_header(&info, TRUE);
    if (!read.rgba) {
        read.width = static_cast<int>(info.image_width);
        read.height = static_cast<int>(info.image_height);
        jpeg_destroy_decompress(&info);
        return true;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (static_cast<int>(info.output_width) != read.width || static_cast<int>(info.output_height) != read.height ||
        info.output_components != 4)
        ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = read.rgba + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool ReadJpeg(PictureRead& read, std::string& error) {
    JpegRun run{};
    run.read = &read;
    jpeg_decompress_struct info{};
    if (RunJpeg(run, info)) return true;
    error = std::string("a damaged JPEG (") + run.reason + ")";
    return false;
}

}  // namespace platform::model
