// Drawing costs of one 720 x 1280 game-like frame: a full-screen background, a 9 x 9 board of tile
// sprites and two-bone pieces, the board's clipping node (an inverted stencil made from a render
// texture of the cells, with the frame drawn over the background), 30 labels and a few widgets.
// Budget: a full frame (list and render) within 8 ms median on this machine.
//   build/tests/bench/engine_bench --benchmark_filter=Render --benchmark_repetitions=5
// KPX_BENCH_FRAME=<file.png> writes the measured frame, to see what is drawn.

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/SceneVisitor.h"
#include "engine/render/software/CairoRenderer.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"

using namespace engine;

namespace {

// The side of a board square; nine of them make 720, the full width of the frame.
constexpr float kCell = 80;

// ---- pictures, drawn once into a temporary folder ----

void writePicture(const std::string& path, int width, int height, void (*paint)(cairo_t*, int, int)) {
    // A new ARGB32 surface starts out transparent, so whatever the paint function leaves untouched
    // is transparent in the PNG too. Both cairo objects are created and released here; a paint
    // function must not destroy the context it is given.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    paint(cr, width, height);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

void gradient(cairo_t* cr, int width, int height) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.4, 0.8);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.6, 0.3);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to its source, so this gives up only the one that
    // creating the pattern returned.
    cairo_pattern_destroy(p);
}

// Four corner arcs, joined by the straight lines cairo adds between them, with a margin of 2
// pixels. The radius comes from the width alone, so the height must be at least 2 * (0.2 * width +
// 2): the 160 x 70 button has a radius of 32 and needs 68.
void roundedBox(cairo_t* cr, int width, int height) {
    const double r = width * 0.2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - r - 2, r + 2, r, -M_PI / 2, 0);
    cairo_arc(cr, width - r - 2, height - r - 2, r, 0, M_PI / 2);
    cairo_arc(cr, r + 2, height - r - 2, r, M_PI / 2, M_PI);
    cairo_arc(cr, r + 2, r + 2, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    // An alpha below 1 makes the tiles and buttons blend with what lies under them.
    cairo_set_source_rgba(cr, 0.3, 0.5, 0.9, 0.85);
    cairo_fill(cr);
}

// The radius is taken from the width only, so the picture has to be square for the disc to fit and
// fill it.
void disc(cairo_t* cr, int width, int height) {
    cairo_arc(cr, width / 2.0, height / 2.0, width / 2.0 - 1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.9, 0.2, 0.3, 1);
    cairo_fill(cr);
}

void ring(cairo_t* cr, int width, int height) {
    cairo_set_line_width(cr, 6);
    cairo_rectangle(cr, 3, 3, width - 6, height - 6);
    cairo_set_source_rgba(cr, 0.95, 0.85, 0.4, 1);
    cairo_stroke(cr);
}

void digits(cairo_t* cr, int, int height) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 50);
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int i = 0; i < 10; ++i) {
        const char text[2] = {static_cast<char>('0' + i), 0};
        // Each digit gets a column 42 pixels wide, digit 3 starting its column at x = 126. The
        // font file and the LabelAtlas cut the picture by the same 42, so the three must change
        // together.
        cairo_move_to(cr, i * 42 + 6, height - 12);
        cairo_show_text(cr, text);
    }
}

// Returns the path of a new folder holding the pictures and the font file. The caller has to
// delete them; the names are listed again in RenderFixture's destructor.
std::string makePictures() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kpx-render-bench-XXXXXX";
    // mkdtemp writes the unique name over the six X's in place, so the string must be writable and
    // still end in them.
    if (!::mkdtemp(dir.data())) std::abort();
    writePicture(dir + "/bg.png", 720, 1280, gradient);
    writePicture(dir + "/tile.png", 80, 80, roundedBox);
    writePicture(dir + "/body.png", 70, 70, disc);
    writePicture(dir + "/shine.png", 30, 30, disc);
    writePicture(dir + "/frame.png", 88, 88, ring);
    writePicture(dir + "/digits.png", 420, 60, digits);
    writePicture(dir + "/button.png", 160, 70, roundedBox);
    writePicture(dir + "/bar.png", 400, 30, gradient);
    std::FILE* font = std::fopen((dir + "/digits.fnt").c_str(), "w");
    // Only the text lines needed for ten digits. Digit 3, for example, becomes id 51 at x = 126.
    // The advance of 40 is less than the width of 42, so neighbouring glyphs overlap slightly.
    std::fputs("common lineHeight=60\npage id=0 file=\"digits.png\"\n", font);
    for (int i = 0; i < 10; ++i)
        std::fprintf(font, "char id=%d x=%d y=0 width=42 height=60 xoffset=0 yoffset=0 xadvance=40\n", '0' + i, i * 42);
    std::fclose(font);
    return dir;
}

// Rows count downwards while y grows upwards. Row 0, column 0 is centred at (40, 940) and row 8,
// column 8 at (680, 300).
Vec2 cellCentre(int row, int column) { return {kCell * column + kCell / 2, 1280 - 300 - (kCell * row + kCell / 2)}; }

// The board's way of turning a window-sized canvas into an upright sprite.
Sprite* upright(RenderTexture* canvas) {
    Sprite* sprite = Sprite::createWithTexture(canvas->getTexture());
    sprite->setPosition(360, 640);
    // Half a turn reverses both axes and the horizontal flip undoes one of them, which leaves a
    // plain top-to-bottom flip about the centre of the window.
    sprite->setRotation(180);
    sprite->setFlipX(true);
    return sprite;
}

// Draws one picture at all 81 cell centres into a canvas of the window's size. The cells use the
// same coordinates as the board, so the result lines up with the tiles once upright() has placed
// it in the middle of the window.
RenderTexture* cellCanvas(const char* picture) {
    RenderTexture* canvas = RenderTexture::create(720, 1280);
    Node* cells = Node::create();
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            Sprite* tile = Sprite::create(picture);
            tile->setPosition(cellCentre(row, column));
            cells->addChild(tile);
        }
    }
    // The cells never join the scene; they are visited by hand, between begin and end, so that
    // they go to the canvas.
    canvas->begin();
    canvas->visit(cells);
    canvas->end();
    return canvas;
}

struct GameFrame {
    explicit GameFrame(const std::string& dir) {
        // This replaces the whole search path, so the bare file names below are looked up in the
        // temporary folder. It has to come before the first picture is loaded.
        FileUtils::instance().setSearchPaths({dir});
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        Node* board = Node::create();
        scene->addChild(board);
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                Sprite* tile = Sprite::create("tile.png");
                tile->setPosition(cellCentre(row, column));
                board->addChild(tile, 0);
                Node* piece = Node::create();  // an armature's node with its two bones
                piece->setPosition(cellCentre(row, column));
                piece->addChild(ArmatureBone::create("body", "body.png"));
                ArmatureBone* shine = ArmatureBone::create("shine", "shine.png");
                shine->setPosition(10, 12);
                shine->setOpacity(200);
                piece->addChild(shine, 1);
                // Within the board the tiles have z 0, the pieces 1000 and the clipping node
                // 10000, which puts the frame over the pieces at the cells' edges.
                board->addChild(piece, 1000);
                pieces.push_back(piece);
            }
        }
        // The background everywhere but over the cells, with the frame drawn over it.
        Sprite* stencil = upright(cellCanvas("tile.png"));
        mask = stencil->getTexture();  // the render texture itself is not kept; its canvas is
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(true);
        clip->setAlphaThreshold(0);
        Sprite* background = Sprite::create("bg.png");
        background->setPosition(360, 640);
        clip->addChild(background);
        clip->addChild(upright(cellCanvas("frame.png")));
        board->addChild(clip, 10000);

        // Each turn adds one label of each of three kinds, 30 in all.
        for (int i = 0; i < 10; ++i) {
            LabelAtlas* count = LabelAtlas::create(std::to_string(1000 * i + 37), "digits.png", 42, 60, '0');
            count->setScale(0.5f);
            count->setPosition(20 + 70 * i, 1200);
            scene->addChild(count, 20);
            LabelBMFont* score = LabelBMFont::create(std::to_string(50 * i), "digits.fnt");
            score->setScale(0.7f);
            score->setColor({255, 200, 100});
            // The scores are spread over the board: i = 1 lands on row 1, column 4, and i = 3 on
            // row 3, column 3. With i = 9 the pattern is back at row 0, column 0, on top of the
            // first.
            score->setPosition(cellCentre(i % 9, (i * 4) % 9));
            scene->addChild(score, 2000);
            LabelTTF* text = LabelTTF::create("Level " + std::to_string(i + 1), "Arial", 24);
            text->setPosition(60 + 60 * i, 1100);
            scene->addChild(text, 20);
        }
        ui::Panel* panel = ui::Panel::create();
        panel->setContentSize({720, 160});
        panel->setBackgroundColor({20, 20, 60});
        panel->setBackgroundOpacity(180);
        scene->addChild(panel, 30);
        for (int i = 0; i < 2; ++i) {
            ui::Button* button = ui::Button::create();
            button->loadTextures("button.png");
            button->setContentSize({160, 70});
            button->setPosition(180 + 360 * i, 80);
            button->setTitleText(i ? "Menu" : "Retry");
            panel->addChild(button);
        }
        ui::LoadingBar* bar = ui::LoadingBar::create();
        bar->loadTexture("bar.png");
        bar->setContentSize({400, 30});
        bar->setPercent(60);
        bar->setPosition(360, 1250);
        scene->addChild(bar, 30);
        ui::ImageView* star = ui::ImageView::create();
        star->loadTexture("body.png");
        star->setContentSize({50, 50});
        star->setPosition(680, 1250);
        scene->addChild(star, 30);
    }

    // Pieces bob a little, as animations keep them moving.
    void animate(int frame) {
        // The direction depends on frame plus index, so neighbours in the list move opposite ways
        // and the next frame takes each step back. Piece 0 goes up on frame 1 and down on frame 2.
        // Callers must raise the frame number by one each time, or the pieces drift.
        for (size_t i = 0; i < pieces.size(); ++i) {
            Vec2 at = pieces[i]->getPosition();
            pieces[i]->setPosition(at.x, at.y + ((frame + static_cast<int>(i)) % 2 ? 1.0f : -1.0f));
        }
    }

    Scene* scene = nullptr;
    Texture2D* mask = nullptr;
    // Plain pointers, neither retained nor released here; the nodes have to stay in the scene for
    // animate to use them.
    std::vector<Node*> pieces;
};

// Sets up and clears away everything a benchmark here draws. Members are built in the order of
// their declaration, so the host exists before the scene is started and the folder is filled
// before the frame loads from it.
class RenderFixture {
public:
    RenderFixture() : m_dir(makePictures()), m_frame(m_dir) {}
    ~RenderFixture() {
        // Each file makePictures writes must be named here, because rmdir removes only an empty
        // folder.
        for (const char* name : {"bg.png", "tile.png", "body.png", "shine.png", "frame.png", "digits.png", "button.png",
                                 "bar.png", "digits.fnt"})
            ::unlink((m_dir + "/" + name).c_str());
        ::rmdir(m_dir.c_str());
        // The cache is shared by the process, and the next fixture uses the same file names in a
        // new folder.
        TextureCache::instance().removeAllTextures();
    }
    GameFrame& frame() { return m_frame; }

private:
    HeadlessHost m_host;
    std::string m_dir;
    GameFrame m_frame;
};

// Times building the list and rendering it together. The renderer lives across the iterations, so
// what it keeps from one frame serves the next.
void BM_RenderGameFrame(benchmark::State& state) {
    RenderFixture fixture;
    SceneVisitor visitor;
    DrawList list;
    CairoRenderer renderer;
    visitor.build(fixture.frame().scene, list);
    renderer.render(list);  // pictures decoded, canvases and the mask drawn once
    if (const char* path = std::getenv("KPX_BENCH_FRAME")) renderer.writePng(path);
    int frame = 0;
    for (auto _ : state) {
        // Moving the pieces before each build keeps the measured frames from being identical.
        fixture.frame().animate(++frame);
        visitor.build(fixture.frame().scene, list);
        renderer.render(list);
    }
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_RenderGameFrame)->Unit(benchmark::kMillisecond);

// The same moving frame without the renderer; the difference from BM_RenderGameFrame is roughly
// the cost of rendering.
void BM_RenderGameFrameListOnly(benchmark::State& state) {
    RenderFixture fixture;
    SceneVisitor visitor;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        fixture.frame().animate(++frame);
        visitor.build(fixture.frame().scene, list);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_RenderGameFrameListOnly)->Unit(benchmark::kMicrosecond);

// The worst case: the board's mask canvas changes every frame, so it and the stencil are redrawn.
void BM_RenderGameFrameWithChangingMask(benchmark::State& state) {
    RenderFixture fixture;
    SceneVisitor visitor;
    DrawList list;
    CairoRenderer renderer;
    int frame = 0;
    for (auto _ : state) {
        const uint8_t alpha = (++frame % 2) ? 0 : 1;
        // The clear colour's alpha switches between 0 on odd frames and 1 of 255 on even ones, so
        // the canvas differs from the frame before although the change is hardly visible.
        fixture.frame().mask->canvas().clearColor = Color4B{0, 0, 0, alpha};
        visitor.build(fixture.frame().scene, list);
        renderer.render(list);
    }
}
BENCHMARK(BM_RenderGameFrameWithChangingMask)->Unit(benchmark::kMillisecond);

// A screenshot of the game frame: the run's own writer, and cairo's default writer for comparison.
void screenshotBench(benchmark::State& state, bool fast) {
    // The frame is rendered once, untimed; each iteration then writes that same picture over the
    // same file, so only encoding and writing are measured.
    RenderFixture fixture;
    SceneVisitor visitor;
    DrawList list;
    CairoRenderer renderer;
    visitor.build(fixture.frame().scene, list);
    renderer.render(list);
    // The process id in the name keeps benchmarks running side by side from overwriting each
    // other's file.
    const std::string path = std::filesystem::temp_directory_path().string() + "/kpx-bench-shot-" +
                             std::to_string(::getpid()) + ".png";
    for (auto _ : state) {
        if (fast)
            renderer.writePng(path);
        else
            cairo_surface_write_to_png(renderer.frameSurface(), path.c_str());
    }
    // The size allows the two writers to be compared by compression as well as by time. file_size
    // throws when there is no file, so this relies on the loop having written one.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
void BM_ScreenshotPng(benchmark::State& state) { screenshotBench(state, true); }
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);
void BM_ScreenshotPngCairoDefault(benchmark::State& state) { screenshotBench(state, false); }
BENCHMARK(BM_ScreenshotPngCairoDefault)->Unit(benchmark::kMillisecond);

}  // namespace
