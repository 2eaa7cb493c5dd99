#include "engine/nodes/PictureHeader.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t bigEndian16(const unsigned char* p) { return uint32_t(p[0]) << 8 | uint32_t(p[1]); }

bool acceptSize(uint32_t width, uint32_t height, Size& size) {
    if (width == 0 || height == 0) return false;
    size = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
bool readPng(const unsigned char* data, size_t length, Size& size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length < 24 || std::memcmp(data, kSignature, 8) != 0) return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    return acceptSize(bigEndian32(data + 16), bigEndian32(data + 20), size);
}

bool isStartOfFrame(unsigned char marker) {
    // C0..CF are frame markers except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool hasNoLength(unsigned char marker) { return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8); }

// SOI, then segments "FF marker [length(2) payload]"; a frame header holds precision (1),
// height (2), width (2). The walk stops at the start of scan: no frame header came before it.
bool readJpeg(const unsigned char* data, size_t length, Size& size) {
    if (length < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    size_t at = 2;
    while (at + 1 < length) {
        if (data[at] != 0xff) return false;
        unsigned char marker = data[at + 1];
        if (marker == 0xff) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (hasNoLength(marker)) continue;
        if (marker == 0xd9 || marker == 0xda || at + 2 > length) return false;
        size_t segment = bigEndian16(data + at);
        if (segment < 2 || at + segment > length) return false;
        if (isStartOfFrame(marker)) {
            if (segment < 7) return false;
            return acceptSize(bigEndian16(data + at + 5), bigEndian16(data + at + 3), size);
        }
        at += segment;
    }
    return false;
}

}  // namespace

bool readPictureSize(const unsigned char* data, size_t length, Size& size) {
    if (!data) return false;
    return readPng(data, length, size) || readJpeg(data, length, size);
}

}  // namespace engine
