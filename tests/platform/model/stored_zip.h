/*
 * Builds a zip in memory in one pass over the files. Each entry's header, name and bytes go
 * straight to the output, while its directory record collects in a second buffer that is appended
 * afterwards, followed by the end record. The disk writer saves that result.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform::test {

/// The bytes of a zip of stored (uncompressed) entries, written by hand: the archive module
/// reads it, and the art library's tests need no zip library of their own.
inline std::vector<std::uint8_t> StoredZip(
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    std::vector<std::uint8_t> out, directory;
    // Little-endian, as zip requires. From the ninth byte on it pushes 0, since shifting a 64-bit
    // value by 64 or more is undefined; the 12-byte zero run relies on this.
    const auto put = [](std::vector<std::uint8_t>& to, std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) to.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
    };
    for (const auto& [name, bytes] : files) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::uint8_t b : bytes) {
            crc ^= b;
            // The mask is all ones when the low bit is set, otherwise 0, so the polynomial is
            // applied without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc = ~crc;
        // Taken before the header is written, because the directory record must point at the
        // header's start.
        const std::uint64_t at = out.size();
        put(out, 0x04034b50u, 4);
        put(out, 20, 2);
        // Flags, method, time and date; method 0 means stored, so both sizes below are equal.
        put(out, 0, 8);
        put(out, crc, 4);
        put(out, bytes.size(), 4);
        put(out, bytes.size(), 4);
        put(out, name.size(), 2);
        put(out, 0, 2);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), bytes.begin(), bytes.end());
        put(directory, 0x02014b50u, 4);
        put(directory, 20, 2);
        put(directory, 20, 2);
        put(directory, 0, 8);
        put(directory, crc, 4);
        put(directory, bytes.size(), 4);
        put(directory, bytes.size(), 4);
        put(directory, name.size(), 2);
        put(directory, 0, 12);
        put(directory, at, 4);
        directory.insert(directory.end(), name.begin(), name.end());
    }
    const std::uint64_t directoryAt = out.size();
    out.insert(out.end(), directory.begin(), directory.end());
    put(out, 0x06054b50u, 4);
    put(out, 0, 4);
    put(out, files.size(), 2);
    put(out, files.size(), 2);
    put(out, directory.size(), 4);
    put(out, directoryAt, 4);
    put(out, 0, 2);
    return out;
}

/// Writes StoredZip(files) to `path`; false when it cannot.
inline bool WriteStoredZip(const std::filesystem::path& path,
                           const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
    const std::vector<std::uint8_t> bytes = StoredZip(files);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the test so the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

}  // namespace platform::test
