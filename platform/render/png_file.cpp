/*
 * Writes a block of RGBA bytes to a new PNG file through libpng: the size is checked first, then
 * the file is opened, then the rows are written from top to bottom. A failure returns false with a
 * sentence in `error`; libpng's own failures arrive by a jump back into the function.
 */
#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/base/new_file.h"
#include "platform/render/renderer.h"

namespace platform {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
              int height, std::string& error) {
    // Four bytes a pixel: 2 by 3 needs exactly 24. The product is formed in size_t so that large
    // sizes do not overflow int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "the picture's size does not match its pixels";
        return false;
    }
    FileHandle out = OpenNewFile(file, error);
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        error = "the picture writer did not start";
        return false;
    }
    // The library reports its failures by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "writing " + file.string() + " failed";
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The bytes may still sit in stdio's buffer; flushing here lets a full disk be reported.
    if (std::fflush(out.get()) != 0) {
        error = "writing " + file.string() + " failed";
        return false;
    }
    return true;
}

}  // namespace platform
