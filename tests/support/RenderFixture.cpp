/*
 * Draws the test pictures and a font description into a fresh temporary folder once per suite, and
 * removes them when the suite ends. Around each test the search paths are swapped for that folder
 * plus the resources folder, then put back. Within a test, a node goes through the visitor into
 * the shared draw list, the renderer turns that list into a frame, and single pixels are read back
 * for comparison.
 */
#include "support/RenderFixture.h"

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/services/FileUtils.h"
#include "support/DrawListPrinter.h"

namespace kpxtest {
namespace {

using engine::Color4B;

// Writes a picture whose pixel (x, row) is colour(x, row), straight alpha.
void writePicture(const std::string& path, int width, int height, const std::function<Color4B(int, int)>& colour) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by cairo's stride, which may exceed width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = colour(x, row);
            // ARGB32 holds premultiplied colour, so each channel is scaled by alpha, with 127
            // added to round to nearest. White at alpha 2 gives (510 + 127) / 255 = 2, equal to
            // its alpha as it must be.
            auto pre = [&c](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
            const uint32_t p = uint32_t(c.a) << 24 | pre(c.r) << 16 | pre(c.g) << 8 | pre(c.b);
            std::memcpy(data + row * stride + x * 4, &p, 4);
        }
    }
    // Cairo has to be told that the pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(surface);
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(surface);
}

// kClear's white does not survive premultiplying: at alpha 0 its channels are all stored as 0.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kYellow{255, 255, 0, 255}, kCyan{0, 255, 255, 255}, kClear{255, 255, 255, 0};

void writePictures(const std::string& dir) {
    writePicture(dir + "/quad_16x16.png", 16, 16, [](int x, int row) {
        if (row < 8) return x < 8 ? kRed : kGreen;
        return x < 8 ? kBlue : kWhite;
    });
    writePicture(dir + "/ramp_64x8.png", 64, 8,
                 [](int x, int) { return Color4B{255, 255, 255, static_cast<uint8_t>(4 * x + 2)}; });
    writePicture(dir + "/half_16x16.png", 16, 16, [](int x, int) { return x < 8 ? kWhite : kClear; });
    writePicture(dir + "/frame_24x24.png", 24, 24, [](int x, int row) {
        // Counts the outer bands a pixel lies in: (2, 20) is in two and is a corner, (20, 10) in
        // one and is an edge, (10, 10) in none and is the centre.
        const int edges = (x < 8 || x >= 16) + (row < 8 || row >= 16);
        return edges == 2 ? kRed : edges == 1 ? kGreen : kBlue;
    });
    writePicture(dir + "/glyphs_40x10.png", 40, 10, [](int x, int) {
        const Color4B glyphs[] = {kRed, kGreen, kBlue, kYellow, kCyan};
        // The strip must stay 40 wide for five colours: column 39 gives index 4, the last one.
        return glyphs[x / 8];
    });
    writePicture(dir + "/white_8x8.png", 8, 8, [](int, int) { return kWhite; });
    std::FILE* font = std::fopen((dir + "/glyphs.fnt").c_str(), "w");
    ASSERT_NE(font, nullptr);
    // Glyph 49 is 8 high with offset 2, so it ends at 10, level with glyph 48, which is 10 high
    // with offset 0.
    std::fputs("common lineHeight=12\n"
               "page id=0 file=\"glyphs_40x10.png\"\n"
               "char id=48 x=0 y=0 width=8 height=10 xoffset=1 yoffset=0 xadvance=10\n"
               "char id=49 x=8 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=9\n",
               font);
    std::fclose(font);
}

}  // namespace

std::string RenderTest::s_dir;

void RenderTest::SetUpTestSuite() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kpx-render-XXXXXX";
    // mkdtemp replaces the X characters in place, so the string needs to be writable and holds the
    // real folder name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_dir = pattern;
    ::mkdir((s_dir + "/render").c_str(), 0755);
    writePictures(s_dir + "/render");
}

void RenderTest::TearDownTestSuite() {
    // rmdir removes only empty folders, so a picture added to writePictures must be listed here
    // too, or the temporary folder stays behind.
    for (const char* name :
         {"quad_16x16.png", "ramp_64x8.png", "half_16x16.png", "frame_24x24.png", "glyphs_40x10.png", "white_8x8.png",
          "glyphs.fnt"})
        ::unlink((s_dir + "/render/" + name).c_str());
    ::rmdir((s_dir + "/render").c_str());
    ::rmdir(s_dir.c_str());
}

void RenderTest::SetUp() {
    EngineTest::SetUp();
    // Saved before the replacement below, because FileUtils is a shared instance and TearDown has
    // to put its paths back.
    m_savedPaths = engine::FileUtils::instance().searchPaths();
    const char* resources = std::getenv("KPX_TEST_RESOURCES");
    engine::FileUtils::instance().setSearchPaths({s_dir, resources ? resources : "tests/resources"});
}

void RenderTest::TearDown() {
    engine::FileUtils::instance().setSearchPaths(m_savedPaths);
    EngineTest::TearDown();
}

const engine::DrawList& RenderTest::build(engine::Node* root, engine::Size size) {
    // Fills the one list member, so a reference kept from an earlier call shows the later build.
    visitor.build(root, engine::AffineTransform::identity(), size, list);
    return list;
}

const engine::CairoRenderer& RenderTest::draw(engine::Node* root, engine::Size size) {
    build(root, size);
    renderer.render(list);
    return renderer;
}

engine::Color4B RenderTest::at(float x, float y) const {
    // Flips y, as pixel rows count from the top: in a frame 128 high, y = 0 reads row 127 and y =
    // 127.5 reads row 0. y must stay below the height, since y = 128 would give row -1.
    return renderer.pixel(static_cast<int>(x), renderer.height() - 1 - static_cast<int>(y));
}

std::vector<std::string> RenderTest::kindsOfList() const { return kinds(list.commands()); }

::testing::AssertionResult colourNear(engine::Color4B actual, engine::Color4B expected, int tolerance) {
    // Taking int lets the difference go negative before abs; a difference equal to the tolerance
    // still passes.
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    auto show = [](engine::Color4B c) {
        return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
               std::to_string(c.a) + ")";
    };
    return ::testing::AssertionFailure() << "colour " << show(actual) << ", expected " << show(expected) << " ± "
                                         << tolerance;
}

}  // namespace kpxtest
