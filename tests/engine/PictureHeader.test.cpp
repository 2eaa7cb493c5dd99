/*
 * Checks that a picture's size can be read from the first bytes of a PNG or JPEG, and that other
 * or damaged data is refused. Small helpers assemble headers byte by byte, and a table of cases
 * feeds them to one parameterized test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/nodes/PictureHeader.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Signature, chunk length 13 and IHDR, then both sizes with the highest byte first: 720 becomes 00
// 00 02 d0. It ends right after the height, at 24 bytes, so dropping one byte makes the height
// incomplete.
Bytes pngHeader(unsigned width, unsigned height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (unsigned v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
    return b;
}

Bytes withoutLastByte(Bytes b) {
    b.pop_back();
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kSoi = {0xff, 0xd8};
const Bytes kApp0 = {0xff, 0xe0, 0x00, 0x04, 'J', 'F'};
// The length 0x0b counts its own two bytes and the nine after them. Height comes before width, and
// each has 16 bits.
Bytes frame(unsigned char marker, unsigned width, unsigned height) {
    return {0xff, marker, 0x00, 0x0b, 0x08, static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
            static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), 0x01, 0x01, 0x11, 0x00};
}

struct Case {
    std::string name;
    Bytes bytes;
    bool readable;
    engine::Size size;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PictureHeaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(PictureHeaderCases, ReadsTheSizeOrRefusesTheBytes) {
    const Case& c = GetParam();
    // The impossible size reveals whether a refused read has written to its output.
    engine::Size size(-1, -1);
    EXPECT_EQ(engine::readPictureSize(c.bytes.data(), c.bytes.size(), size), c.readable);
    EXPECT_EQ(size, c.readable ? c.size : engine::Size(-1, -1));
}

// The 70000 does not fit in 16 bits. Marker c4 sits among the frame markers but holds a table, so
// it must be skipped. The overrunning segment claims 0x4000 bytes with one left after its length.
INSTANTIATE_TEST_SUITE_P(
    PictureHeader, PictureHeaderCases,
    ::testing::Values(
        Case{"png", pngHeader(720, 1280), true, {720, 1280}},
        Case{"pngWithLargeSize", pngHeader(70000, 3), true, {70000, 3}},
        Case{"pngTruncated", withoutLastByte(pngHeader(7, 9)), false, {}},
        Case{"pngZeroWidth", pngHeader(0, 9), false, {}},
        Case{"pngWrongSignature", Bytes{0x89, 'P', 'N', 'X'} + Bytes(20, 0), false, {}},
        Case{"jpegBaselineAfterApp0", kSoi + kApp0 + frame(0xc0, 90, 50), true, {90, 50}},
        Case{"jpegProgressiveAfterFillBytes", kSoi + Bytes{0xff, 0xff} + frame(0xc2, 640, 480), true, {640, 480}},
        Case{"jpegHuffmanTableIsNotAFrame", kSoi + Bytes{0xff, 0xc4, 0x00, 0x03, 0x00} + frame(0xc1, 3, 4), true, {3, 4}},
        Case{"jpegScanBeforeFrame", kSoi + Bytes{0xff, 0xda, 0x00, 0x02} + frame(0xc0, 3, 4), false, {}},
        Case{"jpegSegmentOverrunsData", kSoi + Bytes{0xff, 0xe1, 0x40, 0x00, 0x00}, false, {}},
        Case{"jpegZeroLengthSegment", kSoi + Bytes{0xff, 0xe1, 0x00, 0x00} + frame(0xc0, 3, 4), false, {}},
        Case{"jpegFrameCutShort", kSoi + Bytes{0xff, 0xc0, 0x00, 0x05, 0x08, 0x00, 0x10}, false, {}},
        Case{"jpegEndOfImageOnly", kSoi + Bytes{0xff, 0xd9}, false, {}},
        Case{"text", Bytes{'h', 'e', 'l', 'l', 'o'}, false, {}},
        Case{"empty", Bytes{}, false, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
