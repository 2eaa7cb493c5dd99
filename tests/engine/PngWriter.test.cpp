// The screenshot writer: what it writes reads back as the same picture (opaque and translucent
// pixels, both surface formats), and a place it cannot write or a surface it cannot take is a
// failure, not a file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/software/PngWriter.h"

namespace {

// The process id keeps test programs running side by side off each other's file. Within one
// process the path is the same on each call, so a test has to delete its file before another
// checks that none exists.
std::string scratchPath() { return std::string(::testing::TempDir()) + "kpx-png-" + std::to_string(::getpid()) + ".png"; }

// Rows are stepped by the stride, which may be larger than width times four. The format must have
// four bytes per pixel.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
    return p;
}

// In both 32-bit formats, shift 16 is red, 8 is green and 0 is blue. Shift 24 is alpha, which only
// ARGB32 defines.
int channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

TEST(PngWriter, WhatItWritesReadsBackAsTheSamePicture) {
    for (cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        SCOPED_TRACE(format);
        const int w = 37, h = 11;  // odd sizes: rows with padding
        cairo_surface_t* surface = cairo_image_surface_create(format, w, h);
        unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t a = format == CAIRO_FORMAT_ARGB32 ? static_cast<uint32_t>((x * 7 + y * 23) % 256) : 255;
                // Cairo stores colour premultiplied, so no channel may exceed alpha, and the
                // modulo by a + 1 ensures that. At x = 1, y = 0, alpha is 7 and red is 13 % 8 = 5.
                const uint32_t r = (x * 13) % (a + 1), g = (y * 29) % (a + 1), b = ((x + y) * 5) % (a + 1);
                const uint32_t p = a << 24 | r << 16 | g << 8 | b;
                std::memcpy(data + y * cairo_image_surface_get_stride(surface) + x * 4, &p, 4);
            }
        // Cairo has to be told that the pixels were changed behind its back.
        cairo_surface_mark_dirty(surface);
        const std::string path = scratchPath();
        ASSERT_TRUE(engine::writeFastPng(surface, path));
        cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(read), w);
        ASSERT_EQ(cairo_image_surface_get_height(read), h);
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t want = pixelAt(surface, x, y), got = pixelAt(read, x, y);
                const int alpha = format == CAIRO_FORMAT_ARGB32 ? channel(want, 24) : 255;
                ASSERT_EQ(channel(got, 24), alpha) << x << "," << y;
                // Premultiplied colour through straight alpha and back: off by at most one step.
                for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(channel(got, shift) - channel(want, shift)));
            }
        // For instance, 5 at alpha 7 is about 182 as straight colour, and 182 * 7 / 255 is 4.996,
        // which gives 5 when rounded but 4 when cut off.
        EXPECT_LE(worst, 1);
        cairo_surface_destroy(read);
        cairo_surface_destroy(surface);
        ::unlink(path.c_str());
    }
}

TEST(PngWriter, APlaceItCannotWriteOrASurfaceItCannotTakeFails) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    EXPECT_FALSE(engine::writeFastPng(surface, "/no/such/folder/frame.png"));
    EXPECT_FALSE(engine::writeFastPng(nullptr, scratchPath()));
    // A8 holds one byte of alpha per pixel and no colour, unlike the two formats the writer takes.
    cairo_surface_t* alphaOnly = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    const std::string path = scratchPath();
    EXPECT_FALSE(engine::writeFastPng(alphaOnly, path));
    // The null surface was offered the same path, so this covers both refusals: neither may leave
    // a file behind.
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    cairo_surface_destroy(alphaOnly);
    cairo_surface_destroy(surface);
}

}  // namespace
