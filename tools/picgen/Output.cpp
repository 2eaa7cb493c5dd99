/*
 * Picks an encoder by the path's ending: ".jpg" goes through libjpeg here, and other paths go to
 * cairo's own PNG writer. The JPEG route flushes the surface, unpacks each row of 32-bit pixels
 * into one reused RGB buffer and feeds the rows to the encoder from top to bottom. Both routes
 * report back as a plain bool.
 */
#include "Output.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace picgen {
namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: the subtraction is unsigned and would wrap for a string
    // shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path) {
    // Cairo may still hold pending drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        // Premultiplied ARGB over white; backgrounds are opaque, so this only guards stray alpha.
        for (int x = 0; x < w; ++x) {
            uint32_t px;
            std::memcpy(&px, data + y * stride + x * 4, 4);
            const unsigned a = px >> 24;
            for (int k = 0; k < 3; ++k) {
                const unsigned c = (px >> (16 - 8 * k)) & 0xff;
                // Premultiplied c is at most a, so the sum stays within 255: a = 128 and c = 64
                // give 64 + 127 = 191.
                row[x * 3 + k] = static_cast<unsigned char>(c + (255 - a));
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing writes out what stdio still buffers, so a full disk may show up here first.
    return std::fclose(file) == 0;
}

}  // namespace

bool writePicture(cairo_surface_t* surface, const std::string& path) {
    // The match is case-sensitive: ".JPG" and ".jpeg" get PNG data.
    if (endsWith(path, ".jpg")) return writeJpeg(surface, path);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace picgen
