// The generated pictures against what the game and its content rely on.
//
// The build draws every picture into KPX_PICTURES_DIR (tools/picgen). These tests read that
// directory the way the renderer does (header, then a full decode) and hold the contract: every
// picture an animation file names, and every picture the game's code names, exists there as a
// real PNG or JPEG of the size its placement assumes; glyph strips carry each glyph inside its own
// box; the bitmap font's descriptor matches its page; the board frame's pieces join without seams.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/nodes/BMFont.h"
#include "engine/nodes/PictureHeader.h"
#include "engine/render/software/PictureDecoder.h"
#include "engine/services/Json.h"

namespace {

namespace fs = std::filesystem;

struct Size {
    int width, height;
};

// ---------------------------------------------------------------------------------------------
// Contract tables
// ---------------------------------------------------------------------------------------------

// Pictures of the animation files, with the sizes "Animation content" in Resources/FORMATS.md gives them.
std::map<std::string, Size> animationPictures() {
    std::map<std::string, Size> sizes = {
        {"kpx_pic/fx/glow.png", {100, 100}},          {"kpx_pic/fx/ring.png", {120, 120}},
        {"kpx_pic/fx/spark.png", {40, 40}},           {"kpx_pic/fx/beam.png", {720, 56}},
        {"kpx_pic/fx/rays.png", {256, 256}},          {"kpx_pic/fx/meteor.png", {48, 48}},
        {"kpx_pic/skill/stripe.png", {84, 84}},       {"kpx_pic/skill/bomb.png", {84, 84}},
        {"kpx_pic/action/kpx_zhadan.png", {44, 44}},  {"kpx_pic/action/kpx_zhadan_blast.png", {120, 120}},
        {"kpx_pic/action/kpx_jiashi.png", {96, 96}},  {"kpx_pic/booster/kpx_chuizi.png", {120, 60}},
        {"kpx_pic/booster/kpx_chanzi.png", {120, 120}}, {"kpx_pic/booster/kpx_daodan.png", {60, 140}},
        {"kpx_pic/booster/kpx_pingzi.png", {100, 140}}, {"kpx_pic/ui_fx/kpx_complete.png", {480, 140}},
        {"kpx_pic/ui_fx/kpx_win_star.png", {120, 120}}, {"kpx_pic/ui_fx/kpx_coin.png", {56, 56}},
        {"kpx_pic/ui_fx/kpx_libaohe.png", {180, 150}},  {"kpx_pic/ui_fx/kpx_libaohe_lid.png", {200, 60}},
    };
    for (const char* piece : {"kpx_hong", "kpx_huang", "kpx_lan", "kpx_lv", "kpx_zi", "kpx_cheng", "kpx_caiqiu",
                              "kpx_crate", "kpx_crate2", "kpx_seed", "kpx_sprout"}) {
        sizes[std::string("kpx_pic/piece/") + piece + ".png"] = {76, 76};
        sizes[std::string("kpx_pic/piece/") + piece + "_burst.png"] = {120, 120};
    }
    for (const char* tile : {"kpx_jelly", "kpx_jelly2", "kpx_carpet", "kpx_honey"})
        for (const char* suffix : {".png", "_break.png"}) sizes[std::string("kpx_pic/tile/") + tile + suffix] = {84, 84};
    for (const char* overlay : {"kpx_lock", "kpx_net", "kpx_ice2", "kpx_ice1", "kpx_basket"})
        for (const char* suffix : {".png", "_break.png"})
            sizes[std::string("kpx_pic/subjoin/") + overlay + suffix] = {84, 84};
    return sizes;
}

struct Named {
    const char* path;
    Size size;
    const char* why;  // what in the game depends on the size
};

// Pictures the game's code names, with the size its placement relies on.
const std::vector<Named> kGamePictures = {
    {"UI/kpxPiece/kongbai.png", {84, 84}, "a tile's content size is a cell in the tiles' 84-point units"},
    {"UI/kpxPiece/game_map.png", {84, 84}, "cell background, one cell"},
    {"UI/kpxPiece/game_map2.png", {84, 84}, "cell background, one cell"},
    {"UI/kpxPiece/Piece_C.png", {42, 42}, "frame pieces fill one quarter of a cell"},
    {"UI/kpxPiece/Piece_C_1.png", {42, 42}, "frame pieces fill one quarter of a cell"},
    {"UI/kpxPiece/Piece_1.png", {42, 42}, "frame pieces fill one quarter of a cell"},
    {"UI/kpxPiece/Piece_2.png", {42, 42}, "frame pieces fill one quarter of a cell"},
    {"UI/kpxitem/kpx_target_panel.png", {720, 260}, "bar centre at y 80 gives 80-point cells"},
    {"UI/kpxitem/game_ui_panel_3.png", {132, 132}, "four booster buttons side by side on the bar"},
    {"UI/kpxitem/item_a.png", {100, 100}, "booster icon inside its button"},
    {"UI/kpxitem/item_b.png", {100, 100}, "booster icon inside its button"},
    {"UI/kpxitem/item_c.png", {100, 100}, "booster icon inside its button"},
    {"UI/kpxitem/item_d.png", {100, 100}, "booster icon inside its button"},
    {"UI/kpxitem/kpx_item_number.png", {52, 52}, "count badge holding two half-size digits"},
    {"UI/kpxitem/kpx_item_add.png", {52, 52}, "placed like the badge"},
    {"UI/kpxother/kpx_box_select.png", {60, 60}, "scaled 1.5 on a piece: about one cell"},
    {"UI/xian.png", {80, 20}, "one segment per cell step of line mode"},
    {"UI/kpxgame/kpx_finish.png", {40, 40}, "tick beside a goal icon"},
    {"UI/kpxgame/kpx_target_panel.png", {640, 320}, "opening goal panel with four icons 120 apart"},
    {"UI/kpxgame/kpx_score.png", {200, 64}, "score goal caption"},
    {"kpx_effect/kpx_jiashipaopao/jiashipaopao.png", {64, 64}, "time bonus flying to the counter"},
    {"kpx_LevelPhoto/bg_game.jpg", {720, 1280}, "scaled by window / 720 × 1280 to fill the window"},
    {"kpx_LevelPhoto/bg_main.jpg", {720, 1280}, "scaled to cover the window"},
    {"kpx_LevelPhoto/main_fruits.png", {720, 200}, "the welcome screen's fruit row, at the bottom in its own proportions"},
    {"kpx_LevelPhoto/level_star1.png", {44, 44}, "three stars across a level button"},
    {"kpx_LevelPhoto/level_star2.png", {44, 44}, "three stars across a level button"},
    {"kpx_LevelPhoto/level_lock.png", {160, 160}, "three buttons a row in rows 220 apart"},
    {"kpx_LevelPhoto/level_unlock.png", {160, 160}, "three buttons a row in rows 220 apart"},
    {"UI/kpxother/kpx_loading.png", {320, 80}, "loading caption"},
    {"UI/kpxother/kpx_load_imge.png", {96, 96}, "spinner"},
    {"UI/kpxcoins_reward/kpx_reward_bottom.png", {320, 110}, "coin at centre - 72, amount at centre + 25"},
    {"UI/kpxcoins_reward/kpx_coins.png", {64, 64}, "coin icon on the banner"},
    {"UI/kpxfont/font_game&level.png", {42 * 11, 60}, "glyphs 42 × 60 from '0' to ':'"},
    {"UI/kpxcoins_reward/kpx_coins_font.png", {42 * 11, 60}, "glyphs 42 × 60 from '0' to ':'"},
    {"UI/kpxfont/font_buy.png", {42 * 12, 60}, "glyphs 42 × 60 from '0' to ';'"},
    {"UI/LevelUI/map_level_num.png", {36 * 10, 50}, "glyphs 36 × 50 from '0' to '9'"},
    {"UI/kpxother/kpx_white_bg.png", {64, 64}, "dim, scaled to cover the screen"},
    {"UI/kpxTutorial/skip.png", {170, 70}, "skip button"},
    {"UI/kpxother/kpx_finger.png", {100, 120}, "finger, tip at its top left corner (anchor 0, 1)"},
    {"UI/kpxTutorial/tutorial_panel.png", {120, 120}, "nine-slice panel, corners in its thirds"},
    {"UI/kpxTutorial/cover.png", {64, 64}, "cut-out, scaled to each area"},
    {"UI/kpxTutorial/arrow.png", {64, 48}, "arrow turned -90 to point up at an area"},
};

// Atlas fonts and the characters the game prints with them.
struct Atlas {
    const char* path;
    int glyphWidth, glyphHeight;
    const char* printed;  // every character the game shows in this font
};
const std::vector<Atlas> kAtlases = {
    {"UI/kpxfont/font_game&level.png", 42, 60, "0123456789:"},  // counts, levels, "score:target"
    {"UI/kpxcoins_reward/kpx_coins_font.png", 42, 60, "0123456789:"},  // ":%d"
    {"UI/kpxfont/font_buy.png", 42, 60, "0123456789;"},  // ";%d"
    {"UI/LevelUI/map_level_num.png", 36, 50, "0123456789"},
};

// ---------------------------------------------------------------------------------------------
// Reading pictures
// ---------------------------------------------------------------------------------------------

const fs::path kGenerated = KPX_PICTURES_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Straight (not premultiplied) alpha and colour of a decoded picture.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // premultiplied, as decoded
    uint8_t alpha(int x, int y) const { return argb[y * width + x] >> 24; }
    uint8_t channel(int x, int y, int shift) const { return (argb[y * width + x] >> shift) & 0xff; }
};

// Checks the file is a PNG (or a JPEG for ".jpg") whose header and decoded size are `expected`;
// fills `pixels` when asked.
::testing::AssertionResult isPicture(const std::string& path, Size expected, Pixels* pixels = nullptr) {
    const fs::path file = kGenerated / path;
    if (!fs::exists(file)) return ::testing::AssertionFailure() << path << " was not generated";
    const std::string bytes = readFile(file);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    const bool pngSignature = bytes.size() > 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpegSignature = bytes.size() > 2 && data[0] == 0xff && data[1] == 0xd8;
    if (jpeg ? !jpegSignature : !pngSignature)
        return ::testing::AssertionFailure() << path << " is not a " << (jpeg ? "JPEG" : "PNG") << " file";
    engine::Size header;
    if (!engine::readPictureSize(data, bytes.size(), header))
        return ::testing::AssertionFailure() << path << ": unreadable header";
    if (header.width != expected.width || header.height != expected.height)
        return ::testing::AssertionFailure() << path << " is " << header.width << " x " << header.height << ", not "
                                             << expected.width << " x " << expected.height;
    engine::SurfacePtr surface = engine::decodePicture(data, bytes.size());
    if (!surface) return ::testing::AssertionFailure() << path << " does not decode";
    if (pixels) {
        pixels->width = cairo_image_surface_get_width(surface.get());
        pixels->height = cairo_image_surface_get_height(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const unsigned char* rows = cairo_image_surface_get_data(surface.get());
        pixels->argb.resize(static_cast<size_t>(pixels->width) * pixels->height);
        for (int y = 0; y < pixels->height; ++y)
            std::memcpy(&pixels->argb[y * pixels->width], rows + y * stride, pixels->width * 4);
    }
    return ::testing::AssertionSuccess();
}

// Every string member named "picture", anywhere in the document.
void collectPictures(const rapidjson::Value& value, std::set<std::string>& out) {
    if (value.IsObject()) {
        for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
            if (std::strcmp(m->name.GetString(), "picture") == 0 && m->value.IsString() && m->value.GetStringLength())
                out.insert(m->value.GetString());
            collectPictures(m->value, out);
        }
    } else if (value.IsArray()) {
        for (const auto& v : value.GetArray()) collectPictures(v, out);
    }
}

// ---------------------------------------------------------------------------------------------
// Tests
// ---------------------------------------------------------------------------------------------

TEST(Pictures, EveryPictureAnAnimationFileNamesIsGeneratedAtItsDocumentedSize) {
    const char* resources = std::getenv("KPX_RESOURCES");
    ASSERT_NE(resources, nullptr);
    std::set<std::string> named;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        if (entry.path().extension() != ".ExportJson") continue;
        ++files;
        rapidjson::Document doc;
        const std::string text = readFile(entry.path());
        std::string error;
        ASSERT_TRUE(engine::parseJson(text, doc, error)) << entry.path() << ": " << error;
        collectPictures(doc, named);
    }
    ASSERT_GT(files, 0);
    const std::map<std::string, Size> documented = animationPictures();
    for (const std::string& path : named) {
        const auto size = documented.find(path);
        if (size == documented.end()) {
            ADD_FAILURE() << path << " is named by an animation file but has no documented size";
            continue;
        }
        EXPECT_TRUE(isPicture(path, size->second));
    }
    EXPECT_EQ(named.size(), documented.size()) << "animation files name other pictures than the documented ones";
}

TEST(Pictures, EveryPictureTheGameNamesIsGeneratedAtTheSizeItsPlacementAssumes) {
    for (const Named& picture : kGamePictures) EXPECT_TRUE(isPicture(picture.path, picture.size)) << picture.why;
}

TEST(Pictures, AtlasGlyphsTheGamePrintsAreDrawnEachInsideItsOwnBox) {
    for (const Atlas& atlas : kAtlases) {
        const int count = static_cast<int>(std::strlen(atlas.printed));
        Pixels pixels;
        const int glyphs = *std::max_element(atlas.printed, atlas.printed + count) - '0' + 1;
        ASSERT_TRUE(isPicture(atlas.path, {atlas.glyphWidth * glyphs, atlas.glyphHeight}, &pixels));
        for (int i = 0; i < glyphs; ++i) {
            const int x0 = i * atlas.glyphWidth, x1 = x0 + atlas.glyphWidth - 1;
            int ink = 0, edge = 0;
            for (int y = 0; y < atlas.glyphHeight; ++y)
                for (int x = x0; x <= x1; ++x) {
                    ink = std::max<int>(ink, pixels.alpha(x, y));
                    const bool border = x == x0 || x == x1 || y == 0 || y == atlas.glyphHeight - 1;
                    if (border) edge = std::max<int>(edge, pixels.alpha(x, y));
                }
            const char c = static_cast<char>('0' + i);
            EXPECT_GT(ink, 200) << atlas.path << ": glyph '" << c << "' is empty";
            EXPECT_LT(edge, 16) << atlas.path << ": glyph '" << c << "' touches the edge of its box";
        }
    }
}

TEST(Pictures, TheBitmapFontDescriptorMatchesItsPage) {
    const std::string descriptor = "UI/game.fnt";
    engine::BMFont font;
    ASSERT_TRUE(engine::BMFont::parse(readFile(kGenerated / descriptor), descriptor, font));
    ASSERT_EQ(font.picturePath, "UI/game.png");
    engine::Size page;
    const std::string pageBytes = readFile(kGenerated / font.picturePath);
    ASSERT_TRUE(engine::readPictureSize(reinterpret_cast<const unsigned char*>(pageBytes.data()), pageBytes.size(), page));
    Pixels pixels;
    ASSERT_TRUE(isPicture(font.picturePath, {static_cast<int>(page.width), static_cast<int>(page.height)}, &pixels));
    for (char32_t c = 32; c <= 126; ++c) {
        const auto glyph = font.glyphs.find(c);
        ASSERT_NE(glyph, font.glyphs.end()) << "no glyph for " << static_cast<int>(c);
        const engine::Rect& r = glyph->second.rect;
        EXPECT_GT(glyph->second.advance, 0) << static_cast<char>(c);
        if (c == ' ') continue;
        ASSERT_TRUE(r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + r.size.width <= page.width &&
                    r.origin.y + r.size.height <= page.height && r.size.width > 0 && r.size.height > 0)
            << static_cast<char>(c) << " lies outside the page";
        int ink = 0;
        for (int y = static_cast<int>(r.origin.y); y < r.origin.y + r.size.height; ++y)
            for (int x = static_cast<int>(r.origin.x); x < r.origin.x + r.size.width; ++x)
                ink = std::max<int>(ink, pixels.alpha(x, y));
        EXPECT_GT(ink, 200) << "glyph " << static_cast<char>(c) << " is empty in the page";
    }
    EXPECT_GT(font.lineHeight, 0);
}

// The board frame is built from quarter-cell pieces turned by multiples of 90 degrees: edge
// pieces in a row along a border, an outer corner where a border turns round the cells, an inner
// corner where two borders meet in a hole. Pixels on the line where two pieces touch must match.
TEST(Pictures, FramePiecesJoinWithoutSeams) {
    Pixels edge, inner, outer;
    ASSERT_TRUE(isPicture("UI/kpxPiece/Piece_C_1.png", {42, 42}, &edge));
    ASSERT_TRUE(isPicture("UI/kpxPiece/Piece_1.png", {42, 42}, &inner));
    ASSERT_TRUE(isPicture("UI/kpxPiece/Piece_2.png", {42, 42}, &outer));
    const int n = 42;
    // The first pixel pair (as "x,y") where pixel (ax(i), ay(i)) of `a` and (bx(i), by(i)) of `b`
    // differ by more than a rounding step in any channel, over i < count; empty when none does.
    using Coord = std::function<int(int)>;
    auto firstMismatch = [](const Pixels& a, Coord ax, Coord ay, const Pixels& b, Coord bx, Coord by, int count) {
        for (int i = 0; i < count; ++i)
            for (int shift : {0, 8, 16, 24})
                if (std::abs(a.channel(ax(i), ay(i), shift) - b.channel(bx(i), by(i), shift)) > 24)
                    return std::to_string(ax(i)) + "," + std::to_string(ay(i));
        return std::string();
    };
    const Coord first = [](int) { return 0; }, last = [n](int) { return n - 1; }, row = [](int i) { return i; };
    const Coord cellX = [n](int i) { return i % n; }, cellY = [n](int i) { return i / n; };
    EXPECT_EQ(firstMismatch(edge, last, row, edge, first, row, n), "") << "edge | edge along a border";
    EXPECT_EQ(firstMismatch(edge, last, row, outer, first, row, n), "") << "edge | outer corner";
    EXPECT_EQ(firstMismatch(inner, last, row, edge, first, row, n), "") << "inner corner | edge in a hole";
    // Both corners are symmetric about their diagonal, so their turned copies join the other border
    // the same way.
    EXPECT_EQ(firstMismatch(inner, cellX, cellY, inner, cellY, cellX, n * n), "") << "inner corner not symmetric";
    EXPECT_EQ(firstMismatch(outer, cellX, cellY, outer, cellY, cellX, n * n), "") << "outer corner not symmetric";
    // The band starts right at the cells' edge (the picture's top) and leaves the far side clear,
    // so the background shows through the rest of a hole.
    for (int x = 0; x < n; ++x) {
        EXPECT_GT(edge.alpha(x, 0), 128) << "gap between the cells and the frame at column " << x;
        EXPECT_EQ(edge.alpha(x, n - 1), 0) << "the band fills the whole quarter at column " << x;
    }
}

}  // namespace
