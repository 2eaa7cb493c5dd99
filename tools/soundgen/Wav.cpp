/*
 * Assembles a 44-byte header and the samples in one string, low byte first whatever the host's
 * byte order, then writes it in a single call.
 */
#include "Wav.h"

#include <fstream>

namespace soundgen {
namespace {

void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(sampleRate);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // Counts the bytes after this field: 100 samples make 200 data bytes, so 236 here and 244 in
    // the file.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);        // fmt chunk size
    put16(bytes, 1);         // PCM
    put16(bytes, 1);         // mono
    put32(bytes, rate);
    put32(bytes, rate * 2);  // bytes per second
    put16(bytes, 2);         // bytes per frame
    put16(bytes, 16);        // bits per sample
    bytes += "data";
    put32(bytes, dataBytes);
    // The cast keeps the bit pattern: -2 becomes 0xFFFE, stored as FE FF.
    for (int16_t s : pcm) put16(bytes, static_cast<uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so one check after flushing covers both.
    return static_cast<bool>(file.flush());
}

}  // namespace soundgen
