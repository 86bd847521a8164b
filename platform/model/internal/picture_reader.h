#pragma once

// Only platform/model builds this: its library and its own tests define SOLDIER_MODULE_MODEL.
#if !defined(SOLDIER_MODULE_MODEL)
#error "platform/model/internal/picture_reader.h is internal to platform/model; include platform/model/model.h instead"
#endif

#include <cstddef>
#include <cstdint>
#include <string>

// The two picture formats the art ships in, each read by its own reference library from the
// entry's bytes in memory. A reader never prints and never aborts: a damaged file, and any
// warning its library raises about damage, is a false answer with one reason.

namespace platform::model {

/// What a reader reads, in two goes. Without `rgba` it weighs the picture: the size from the
/// header alone, which its library has read and checked, whatever follows. With `rgba` (room for
/// width * height * 4 bytes at the size weighed) it decodes the whole file into RGBA rows from
/// the top, and fails on any damage.
struct PictureRead {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    std::uint8_t* rgba = nullptr;
};

/// Palette, grey, 16-bit and interlaced pictures come out as 8-bit RGBA too.
bool ReadPng(PictureRead& read, std::string& error);
/// Grey and colour pictures, baseline or progressive.
bool ReadJpeg(PictureRead& read, std::string& error);

}  // namespace platform::model
