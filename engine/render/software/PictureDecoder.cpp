/*
 * Recognises a picture by its leading bytes and decodes it to ARGB32. PNG data reaches cairo from
 * memory through a read callback; JPEG rows are written by libjpeg straight into the surface's own
 * memory. Errors the libraries report end as a null handle, libjpeg's by way of a longjmp. The
 * placeholder is computed pixel by pixel and needs no input.
 */
#include "engine/render/software/PictureDecoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace engine {
namespace {

constexpr unsigned kMaxSide = 8192;  // larger than any picture of a phone game: a damaged header
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool startsWith(const unsigned char* data, size_t length, const unsigned char* prefix, size_t prefixLength) {
    return length >= prefixLength && std::memcmp(data, prefix, prefixLength) == 0;
}

// ---- PNG ----

struct ByteReader {
    const unsigned char* data;
    size_t length;
    size_t offset;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int wanted) {
    auto* reader = static_cast<ByteReader*>(closure);
    // offset never passes length, so the subtraction cannot wrap. A short read is an error, not a
    // partial copy: with 3 bytes left and 4 wanted, nothing is copied.
    if (reader->length - reader->offset < wanted) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->offset, wanted);
    reader->offset += wanted;
    return CAIRO_STATUS_SUCCESS;
}

SurfacePtr decodePng(const unsigned char* data, size_t length) {
    ByteReader reader{data, length, 0};
    SurfacePtr surface(cairo_image_surface_create_from_png_stream(readBytes, &reader));
    // On failure cairo returns a surface in an error state rather than null, so the status has to
    // be asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32) return surface;
    // Opaque and grey pictures come back as RGB24 or A8; one format keeps the drawing code simple.
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    // A new image surface starts fully transparent, so painting with the default OVER operator
    // leaves just the source's pixels.
    SurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    ContextPtr cr(cairo_create(argb.get()));
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_paint(cr.get());
    return argb;
}

// ---- JPEG ----

struct JpegErrors {
    // Must stay the first member: failJpeg gets only a pointer to the manager and casts it back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// libjpeg requires that error_exit does not return, and its default handler would end the process.
void failJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1); }
void quietJpeg(j_common_ptr, int) {}

// Only plain C data lives in this frame: longjmp skips no destructor.
bool decodeJpegInto(const unsigned char* data, size_t length, cairo_surface_t** out) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = failJpeg;
    errors.manager.emit_message = quietJpeg;
    // volatile because it is assigned between setjmp and longjmp; the value of a plain local would
    // be indeterminate in the cleanup below.
    cairo_surface_t* volatile surface = nullptr;  // read after a longjmp
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Set after jpeg_read_header, which fills in the default output colour space, and before
    // jpeg_start_decompress, which acts on it.
    info.out_color_space = JCS_EXT_BGRA;  // cairo's ARGB32 in memory order, alpha 255
#else
    info.out_color_space = JCS_EXT_ARGB;
#endif
    jpeg_start_decompress(&info);
    // Tested before the surface is created, so an oversized picture never gets one. The jump
    // shares the cleanup above, where surface is still null.
    if (info.output_width > kMaxSide || info.output_height > kMaxSide) std::longjmp(errors.escape, 1);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(info.output_width),
                                         static_cast<int>(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) std::longjmp(errors.escape, 1);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the next
    // row's address.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + static_cast<ptrdiff_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    cairo_surface_mark_dirty(surface);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *out = surface;
    return true;
}

}  // namespace

SurfacePtr decodePicture(const unsigned char* data, size_t length) {
    static constexpr unsigned char kJpegSignature[3] = {0xff, 0xd8, 0xff};
    if (!data) return nullptr;
    if (startsWith(data, length, kPngSignature, sizeof kPngSignature)) return decodePng(data, length);
    if (startsWith(data, length, kJpegSignature, sizeof kJpegSignature)) {
        cairo_surface_t* surface = nullptr;
        // The surface comes out as a raw pointer and gets its owner only here, once no longjmp can
        // happen any more.
        if (decodeJpegInto(data, length, &surface)) return SurfacePtr(surface);
    }
    return nullptr;
}

SurfacePtr createPlaceholderSurface() {
    constexpr int kSize = 64, kSquare = 8;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize));
    cairo_surface_flush(surface.get());
    unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        // The sum of the square's column and row picks the colour: at (0, 0) it is 0, magenta; at
        // (8, 0) it is 1, black; at (8, 8) it is 2, magenta again.
        for (int x = 0; x < kSize; ++x) row[x] = ((x / kSquare + y / kSquare) % 2) ? 0xff000000u : 0xffff00ffu;
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace engine
