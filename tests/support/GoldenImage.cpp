/*
 * Compares a rendered frame with a stored PNG and reports the result as a GoogleTest assertion.
 * matchesGolden shrinks the frame, then either stores it as the new reference or reads the
 * existing one and counts the pixels that differ; on a failure writeDiff leaves the frame and a
 * marked copy on disk. All steps work on Picture, whose colours are straight, so readPng and
 * writePng convert from and to cairo's premultiplied pixels at the edges.
 */
#include "support/GoldenImage.h"

#include <cairo.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace kpxtest {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Straight RGBA pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    // Holds width * height entries, row after row: in a picture 10 wide, x 2 of row 1 is entry 12.
    std::vector<engine::Color4B> pixels;

    const engine::Color4B& at(int x, int row) const { return pixels[static_cast<size_t>(row * width + x)]; }
};

// Without the environment variable the path is relative, so it is right only when the test runs
// from the directory that holds tests/resources.
std::string referencePath(const std::string& name) {
    const char* resources = std::getenv("KPX_TEST_RESOURCES");
    return std::string(resources ? resources : "tests/resources") + "/render/" + name + ".png";
}

// The frame, each pixel the average of a shrink x shrink block (a partial block at the right and
// bottom edges is dropped).
Picture shrunk(const engine::CairoRenderer& frame, int shrink) {
    // Keeps a shrink of 0 or less from dividing by zero; 1 leaves the frame's size as it is.
    shrink = std::max(1, shrink);
    Picture picture;
    // Integer division drops the partial blocks: a frame 721 wide gives 360 columns at shrink 2.
    picture.width = frame.width() / shrink;
    picture.height = frame.height() / shrink;
    picture.pixels.reserve(static_cast<size_t>(picture.width * picture.height));
    const int area = shrink * shrink;
    for (int row = 0; row < picture.height; ++row) {
        for (int x = 0; x < picture.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < shrink; ++dy) {
                for (int dx = 0; dx < shrink; ++dx) {
                    const engine::Color4B c = frame.pixel(x * shrink + dx, row * shrink + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            }
            // Adding half the area rounds to the nearest value: four pixels with a sum of 10 give
            // (10 + 2) / 4 = 3.
            auto mean = [area](int total) { return static_cast<uint8_t>((total + area / 2) / area); };
            picture.pixels.push_back({mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])});
        }
    }
    return picture;
}

// Straight RGBA of a cairo image surface's pixel.
engine::Color4B surfacePixel(cairo_surface_t* surface, int x, int row) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    uint32_t p;
    // A cairo pixel is one 32-bit word in the machine's byte order with alpha in the top byte, so
    // it is read as a word and taken apart by shifts.
    std::memcpy(&p, data + row * cairo_image_surface_get_stride(surface) + x * 4, 4);
    // This format leaves the top byte undefined; it is set to full alpha, as such a picture is
    // opaque.
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) p |= 0xff000000u;
    const uint32_t a = p >> 24;
    // Undoes the premultiplying with rounding: 64 at alpha 128 becomes (64 * 255 + 64) / 128 =
    // 128. A fully transparent pixel has no colour to recover and gives 0 instead of a division by
    // zero.
    auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
    return {straight(p >> 16 & 0xff), straight(p >> 8 & 0xff), straight(p & 0xff), static_cast<uint8_t>(a)};
}

// False when the file is missing or not a PNG.
bool readPng(const std::string& path, Picture& picture) {
    // cairo returns a surface object even on failure and never null, so the status tells whether
    // the file was read.
    Surface surface(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface.get());
    picture.width = cairo_image_surface_get_width(surface.get());
    picture.height = cairo_image_surface_get_height(surface.get());
    picture.pixels.clear();
    for (int row = 0; row < picture.height; ++row)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(surfacePixel(surface.get(), x, row));
    return true;
}

bool writePng(const Picture& picture, const std::string& path) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height),
                    cairo_surface_destroy);
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // A row can be longer than width * 4 bytes, so rows are found by the stride.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; row < picture.height; ++row) {
        for (int x = 0; x < picture.width; ++x) {
            const engine::Color4B& c = picture.at(x, row);
            // The 127 rounds to the nearest value: 128 at alpha 128 becomes (16384 + 127) / 255 =
            // 64.
            auto premultiplied = [&c](uint32_t v) { return (v * c.a + 127) / 255; };
            const uint32_t p = uint32_t(c.a) << 24 | premultiplied(c.r) << 16 | premultiplied(c.g) << 8 |
                               premultiplied(c.b);
            std::memcpy(data + row * stride + x * 4, &p, 4);
        }
    }
    // Tells cairo that the pixels were changed behind its back; it has to come before the surface
    // is used again.
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The limit is inclusive and holds for each channel alone, alpha too: with 2, 100 and 102 are
// near, 100 and 103 are not.
bool near(const engine::Color4B& a, const engine::Color4B& b, int channel) {
    return std::abs(a.r - b.r) <= channel && std::abs(a.g - b.g) <= channel && std::abs(a.b - b.b) <= channel &&
           std::abs(a.a - b.a) <= channel;
}

// Writes golden-failures/<name>.actual.png and <name>.diff.png (differing pixels red over a faded
// copy of the frame; all red without a reference of the same size) and names them. A name with
// folders ("game/tall") gets those folders under golden-failures/.
std::string writeDiff(const Picture& frame, const Picture* reference, const std::string& name, int channel) {
    const std::string directory = "golden-failures";
    // An error here does not throw; the test is failing already and should report its own reason.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(directory + "/" + name).parent_path(), ignored);
    writePng(frame, directory + "/" + name + ".actual.png");
    const bool sameSize = reference && reference->width == frame.width && reference->height == frame.height;
    Picture diff = frame;
    for (int row = 0; row < frame.height; ++row) {
        for (int x = 0; x < frame.width; ++x) {
            const engine::Color4B got = frame.at(x, row);
            // The size test comes first, so a null or smaller reference is never read.
            const bool differs = !sameSize || !near(got, reference->at(x, row), channel);
            diff.pixels[static_cast<size_t>(row * frame.width + x)] =
                differs ? engine::Color4B{255, 0, 0, 255}
                        : engine::Color4B{static_cast<uint8_t>(got.r / 4), static_cast<uint8_t>(got.g / 4),
                                          static_cast<uint8_t>(got.b / 4), 255};
        }
    }
    writePng(diff, directory + "/" + name + ".diff.png");
    // realpath allocates the text itself when given null, so it is copied and then freed; if it
    // fails, the relative name is shown.
    char* where = ::realpath(directory.c_str(), nullptr);
    const std::string shown = where ? where : directory;
    std::free(where);
    return shown + "/" + name + ".{actual,diff}.png";
}

}  // namespace

::testing::AssertionResult matchesGolden(const engine::CairoRenderer& frame, const std::string& name,
                                         GoldenTolerance tolerance) {
    const std::string path = referencePath(name);
    // The reference is stored shrunk as well, so changing a test's shrink calls for a new
    // reference picture.
    const Picture actual = shrunk(frame, tolerance.shrink);
    const char* update = std::getenv("KPX_UPDATE_GOLDENS");
    // Only the exact value "1" switches to updating; the test then succeeds without any
    // comparison.
    if (update && std::string(update) == "1") {
        if (!writePng(actual, path)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess() << "updated " << path;
    }
    Picture reference;
    if (!readPng(path, reference)) {
        const std::string files = writeDiff(actual, nullptr, name, tolerance.channel);
        return ::testing::AssertionFailure() << "no reference picture " << path << " (run with KPX_UPDATE_GOLDENS=1 "
                                             << "to make it); frame written to " << files;
    }
    // Has to come before the count below, which uses one index for both pictures.
    if (reference.width != actual.width || reference.height != actual.height) {
        const std::string files = writeDiff(actual, nullptr, name, tolerance.channel);
        return ::testing::AssertionFailure() << name << ": frame " << actual.width << "x" << actual.height
                                             << ", reference " << reference.width << "x" << reference.height
                                             << "; see " << files;
    }
    // Counts pixels and not channels: one that is off in all four counts once.
    int different = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i)
        if (!near(actual.pixels[i], reference.pixels[i], tolerance.channel)) ++different;
    if (different <= tolerance.pixels) return ::testing::AssertionSuccess();
    const std::string files = writeDiff(actual, &reference, name, tolerance.channel);
    return ::testing::AssertionFailure() << name << ": " << different << " pixels differ by more than "
                                         << tolerance.channel << " (allowed " << tolerance.pixels << "); see "
                                         << files;
}

}  // namespace kpxtest
