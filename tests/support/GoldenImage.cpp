#include "support/GoldenImage.h"

#include <cairo.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kpxtest {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

std::string referencePath(const std::string& name) {
    const char* resources = std::getenv("KPX_TEST_RESOURCES");
    return std::string(resources ? resources : "tests/resources") + "/render/" + name + ".png";
}

// Straight RGBA of a reference pixel.
engine::Color4B referencePixel(cairo_surface_t* surface, int x, int row) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    uint32_t p;
    std::memcpy(&p, data + row * cairo_image_surface_get_stride(surface) + x * 4, 4);
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) p |= 0xff000000u;
    const uint32_t a = p >> 24;
    auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    return {straight(p >> 16 & 0xff), straight(p >> 8 & 0xff), straight(p & 0xff), static_cast<uint8_t>(a)};
}

bool near(const engine::Color4B& a, const engine::Color4B& b, int channel) {
    return std::abs(a.r - b.r) <= channel && std::abs(a.g - b.g) <= channel && std::abs(a.b - b.b) <= channel &&
           std::abs(a.a - b.a) <= channel;
}

std::string writeDiff(const engine::CairoRenderer& frame, cairo_surface_t* reference, const std::string& name,
                      int channel) {
    const std::string directory = "golden-failures";
    ::mkdir(directory.c_str(), 0755);
    const std::string actual = directory + "/" + name + ".actual.png";
    const std::string diff = directory + "/" + name + ".diff.png";
    frame.writePng(actual);
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width(), frame.height()),
                    cairo_surface_destroy);
    unsigned char* data = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    const bool sameSize = reference && cairo_image_surface_get_width(reference) == frame.width() &&
                          cairo_image_surface_get_height(reference) == frame.height();
    for (int row = 0; row < frame.height(); ++row) {
        for (int x = 0; x < frame.width(); ++x) {
            const engine::Color4B got = frame.pixel(x, row);
            const bool differs = !sameSize || !near(got, referencePixel(reference, x, row), channel);
            const uint32_t faded = 0xff000000u | uint32_t(got.r / 4) << 16 | uint32_t(got.g / 4) << 8 | got.b / 4;
            const uint32_t p = differs ? 0xffff0000u : faded;
            std::memcpy(data + row * stride + x * 4, &p, 4);
        }
    }
    cairo_surface_mark_dirty(picture.get());
    cairo_surface_write_to_png(picture.get(), diff.c_str());
    char* where = ::realpath(directory.c_str(), nullptr);
    const std::string shown = where ? where : directory;
    std::free(where);
    return shown + "/" + name + ".{actual,diff}.png";
}

}  // namespace

::testing::AssertionResult matchesGolden(const engine::CairoRenderer& frame, const std::string& name,
                                         GoldenTolerance tolerance) {
    const std::string path = referencePath(name);
    const char* update = std::getenv("KPX_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        if (!frame.writePng(path)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "updated " << path;
    }
    Surface reference(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(reference.get()) != CAIRO_STATUS_SUCCESS) {
        const std::string files = writeDiff(frame, nullptr, name, tolerance.channel);
        return ::testing::AssertionFailure() << "no reference picture " << path << " (run with KPX_UPDATE_GOLDENS=1 "
                                             << "to make it); frame written to " << files;
    }
    cairo_surface_flush(reference.get());
    const int width = cairo_image_surface_get_width(reference.get());
    const int height = cairo_image_surface_get_height(reference.get());
    if (width != frame.width() || height != frame.height()) {
        const std::string files = writeDiff(frame, nullptr, name, tolerance.channel);
        return ::testing::AssertionFailure() << name << ": frame " << frame.width() << "x" << frame.height()
                                             << ", reference " << width << "x" << height << "; see " << files;
    }
    int different = 0;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            if (!near(frame.pixel(x, row), referencePixel(reference.get(), x, row), tolerance.channel)) ++different;
    if (different <= tolerance.pixels) return ::testing::AssertionSuccess();
    const std::string files = writeDiff(frame, reference.get(), name, tolerance.channel);
    return ::testing::AssertionFailure() << name << ": " << different << " pixels differ by more than "
                                         << tolerance.channel << " (allowed " << tolerance.pixels << "); see "
                                         << files;
}

}  // namespace kpxtest
