/*
 * Writes a surface as PNG one row at a time through a single reused buffer. writeFastPng() rejects
 * unsuitable surfaces before it opens the file, so a refusal leaves an existing file untouched;
 * convertRow() then turns each row into the byte order and straight alpha that PNG expects. A
 * libpng error jumps back to the setjmp, where the write struct is freed, while the file and the
 * buffer are released by their owners on return.
 */
#include "engine/render/software/PngWriter.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// One row of premultiplied ARGB (native-endian words) as straight RGBA (or RGB when opaque).
void convertRow(const unsigned char* in, int width, bool alpha, std::vector<png_byte>& out) {
    png_byte* o = out.data();
    for (int x = 0; x < width; ++x) {
        uint32_t px;
        std::memcpy(&px, in + static_cast<size_t>(x) * 4, 4);
        // The top byte of an RGB24 pixel is undefined, so it is not read as alpha.
        const unsigned a = alpha ? px >> 24 : 255;
        unsigned c[3] = {(px >> 16) & 0xff, (px >> 8) & 0xff, px & 0xff};
        // Undoes the premultiplication, rounding to nearest: 64 under alpha 128 becomes (16320 +
        // 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero, so it gives
        // 0.
        if (a != 255)
            for (unsigned& v : c) v = a ? (v * 255 + a / 2) / a : 0;
        *o++ = static_cast<png_byte>(c[0]);
        *o++ = static_cast<png_byte>(c[1]);
        *o++ = static_cast<png_byte>(c[2]);
        if (alpha) *o++ = static_cast<png_byte>(a);
    }
}

}  // namespace

bool writeFastPng(cairo_surface_t* surface, const std::string& path) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    // cairo may hold back drawing; the flush brings it into the memory read below.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return false;
    const bool alpha = format == CAIRO_FORMAT_ARGB32;

    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(width) * (alpha ? 4 : 3));
    // libpng reports errors by longjmp; nothing with a destructor is made after this point.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        convertRow(data + static_cast<size_t>(y) * static_cast<size_t>(stride), width, alpha, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // stdio buffers its writes, so a full disk may show up only when the last bytes are flushed;
    // hence the error check comes after the flush.
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

}  // namespace engine
