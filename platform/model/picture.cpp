/*
 * Turns PNG or JPEG bytes into RGBA pixels, four bytes each, refusing unknown signatures and
 * oversized pictures before any pixel memory is taken. Both public functions find the format, then
 * run its reader on a PictureRead without a pixel buffer to learn the width and height.
 * PictureDecodedBytes stops there; DecodePicture attaches a buffer, runs the same reader again for
 * the pixels and shrinks the result.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/model/internal/picture_reader.h"
#include "platform/model/model.h"

namespace platform {
namespace {

enum class PictureFormat { Png, Jpeg, Other };

// Only the two formats the art ships in are let in, told by their first bytes.
PictureFormat FormatOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    // Taking the array by reference keeps its length in sizeof (8 for PNG, 3 for JPEG); testing
    // the size first stops memcmp running past short input.
    const auto starts = [&](const auto& magic) {
        return bytes.size() >= sizeof magic && std::memcmp(bytes.data(), magic, sizeof magic) == 0;
    };
    if (starts(kPng)) return PictureFormat::Png;
    if (starts(kJpeg)) return PictureFormat::Jpeg;
    return PictureFormat::Other;
}

// Anything but Png goes to the JPEG reader, so callers must turn Other away first.
bool Read(PictureFormat format, model::PictureRead& read, std::string& error) {
    return format == PictureFormat::Png ? model::ReadPng(read, error) : model::ReadJpeg(read, error);
}

/// A phone's screen never shows a soldier's skin at 2048 pixels: halve it down to 1024,
/// averaging each two by two, so it costs a quarter on the card.
void HalveToTheSide(Picture& image) {
    // An odd side ends the halving, even above the limit, because each output pixel needs a full
    // two by two block.
    while (image.width > kMaxPictureSide && image.height > 1 && image.width % 2 == 0 && image.height % 2 == 0) {
        const int w = image.width / 2, h = image.height / 2;
        std::vector<std::uint8_t> half(static_cast<std::size_t>(w) * h * 4);
        const std::size_t row = static_cast<std::size_t>(image.width) * 4;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(2 * y) * row;
            const std::uint8_t* bottom = top + row;
            std::uint8_t* out = half.data() + static_cast<std::size_t>(y) * w * 4;
            // Adding 2 before dividing rounds to nearest: 10, 10, 11 and 11 sum to 42 and give 11,
            // not 10.
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] = static_cast<std::uint8_t>(
                        (top[x * 8 + c] + top[x * 8 + 4 + c] + bottom[x * 8 + c] + bottom[x * 8 + 4 + c] + 2) / 4);
        }
        image.rgba = std::move(half);
        image.width = w;
        image.height = h;
    }
}

}  // namespace

std::int64_t PictureDecodedBytes(const std::vector<std::uint8_t>& bytes) {
    const PictureFormat format = FormatOf(bytes);
    if (format == PictureFormat::Other) return 0;
    model::PictureRead read{bytes.data(), bytes.size()};
    std::string error;
    if (!Read(format, read, error) || read.width <= 0 || read.height <= 0) return 0;
    // Capped before the multiplication by 4, which huge claimed sides could overflow. This is the
    // size before any halving.
    return std::min(static_cast<std::int64_t>(read.width) * read.height, kMaxPicturePixels) * 4;
}

std::shared_ptr<Picture> DecodePicture(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "not a picture (empty)";
        return nullptr;
    }
    const PictureFormat format = FormatOf(bytes);
    if (format == PictureFormat::Other) {
        error = "not a picture (only PNG or JPEG)";
        return nullptr;
    }
    // The header's size is checked before a pixel is decoded: a few hundred bytes may claim
    // gigabytes.
    model::PictureRead read{bytes.data(), bytes.size()};
    if (!Read(format, read, error)) return nullptr;
    if (read.width <= 0 || read.height <= 0 ||
        static_cast<std::int64_t>(read.width) * read.height > kMaxPicturePixels) {
        error = "picture too large (" + std::to_string(read.width) + " by " + std::to_string(read.height) +
                ", over the budget of " + std::to_string(kMaxPicturePixels) + " pixels)";
        return nullptr;
    }
    auto image = std::make_shared<Picture>();
    image->width = read.width;
    image->height = read.height;
    image->rgba.resize(static_cast<std::size_t>(read.width) * read.height * 4);
    // The reader writes through this raw pointer, so the vector must not be resized until the
    // second Read returns.
    read.rgba = image->rgba.data();
    if (!Read(format, read, error)) return nullptr;
    HalveToTheSide(*image);
    return image;
}

}  // namespace platform
