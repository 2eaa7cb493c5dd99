// kpx_picgen <output root> <bold font file> [--sheet <contact sheet.png>]
//
// Draws every picture of the catalog (Catalog.cpp) at its game path under the output root, and
// the descriptor of the bitmap font "UI/game.fnt" beside its page. The pictures are built, never
// committed: the build runs this tool whenever the tool changes. With --sheet it also writes one
// set of PNG pages showing every picture on a checker (to look at the set by eye). Exits non-zero when the
// font cannot be loaded, the table is inconsistent or a file cannot be written, so a broken
// generator fails the build instead of shipping placeholders.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Catalog.h"
#include "Output.h"
#include "Painters.h"

namespace fs = std::filesystem;

namespace {

const char* const kFontDescriptor = "UI/game.fnt";
const char* const kFontPage = "UI/game.png";

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

Surface draw(const picgen::Picture& picture) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height),
                    cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    picture.paint(cr, picture.width, picture.height);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

bool isSafeRelative(const fs::path& path) {
    if (path.empty() || path.is_absolute()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

bool checkTable() {
    std::set<std::string> seen;
    bool ok = true;
    for (const picgen::Picture& p : picgen::catalog()) {
        if (!isSafeRelative(p.path) || p.width < 1 || p.height < 1 || !p.paint || !seen.insert(p.path).second) {
            std::fprintf(stderr, "kpx_picgen: bad or duplicate entry \"%s\" (%d x %d)\n", p.path.c_str(), p.width,
                         p.height);
            ok = false;
        }
    }
    if (!seen.count(kFontPage)) {
        std::fprintf(stderr, "kpx_picgen: the table has no page \"%s\" for \"%s\"\n", kFontPage, kFontDescriptor);
        ok = false;
    }
    return ok;
}

// All pictures side by side on a checker, each under its file name, in rows of a fixed width, on
// pages of a bounded height: <sheet>-1.png, <sheet>-2.png, ...
bool writeSheet(const std::string& path) {
    const int width = 1800, maxHeight = 1300, cell = 8, label = 16, gap = 10;
    struct Place {
        const picgen::Picture* picture;
        int x, y;
    };
    std::vector<std::vector<Place>> pages(1);
    std::vector<int> heights;
    int x = gap, y = gap, rowHeight = 0;
    for (const picgen::Picture& p : picgen::catalog()) {
        const int w = std::max(p.width, 140);
        if (x + w + gap > width) {
            x = gap;
            y += rowHeight + label + gap;
            rowHeight = 0;
        }
        if (y + p.height + label > maxHeight && !pages.back().empty()) {
            heights.push_back(y + (x == gap ? 0 : rowHeight + label + gap));
            pages.emplace_back();
            x = y = gap;
            rowHeight = 0;
        }
        pages.back().push_back({&p, x, y});
        x += w + gap;
        rowHeight = std::max(rowHeight, p.height);
    }
    heights.push_back(y + rowHeight + label + gap);
    const std::string stem = path.size() > 4 && path.substr(path.size() - 4) == ".png" ? path.substr(0, path.size() - 4) : path;
    for (size_t page = 0; page < pages.size(); ++page) {
        Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, heights[page]), cairo_surface_destroy);
        cairo_t* cr = cairo_create(sheet.get());
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.34);
        cairo_paint(cr);
        for (const Place& place : pages[page]) {
            const picgen::Picture& p = *place.picture;
            for (int cy = 0; cy < p.height; cy += cell)
                for (int cx = 0; cx < p.width; cx += cell) {
                    const bool dark = ((cx + cy) / cell) % 2 == 0;
                    cairo_set_source_rgb(cr, dark ? 0.62 : 0.78, dark ? 0.62 : 0.78, dark ? 0.66 : 0.82);
                    cairo_rectangle(cr, place.x + cx, place.y + cy, std::min(cell, p.width - cx),
                                    std::min(cell, p.height - cy));
                    cairo_fill(cr);
                }
            Surface picture = draw(p);
            cairo_set_source_surface(cr, picture.get(), place.x, place.y);
            cairo_paint(cr);
            picgen::useFont(cr, 11);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, place.x, place.y + p.height + 12);
            const std::string name = fs::path(p.path).filename().string();
            cairo_show_text(cr, name.c_str());
        }
        cairo_destroy(cr);
        const std::string file = stem + "-" + std::to_string(page + 1) + ".png";
        if (cairo_surface_write_to_png(sheet.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--sheet")) {
        std::fprintf(stderr, "usage: kpx_picgen <output root> <bold font file> [--sheet <contact sheet.png>]\n");
        return 2;
    }
    const fs::path root(argv[1]);
    if (!picgen::loadFont(argv[2])) {
        std::fprintf(stderr, "kpx_picgen: cannot load the font \"%s\"\n", argv[2]);
        return 1;
    }
    if (!checkTable()) return 1;
    int pageWidth = 0, pageHeight = 0;
    for (const picgen::Picture& p : picgen::catalog()) {
        const fs::path target = root / p.path;
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        Surface surface = draw(p);
        if (!picgen::writePicture(surface.get(), target.string())) {
            std::fprintf(stderr, "kpx_picgen: cannot write \"%s\"\n", target.string().c_str());
            return 1;
        }
        if (p.path == kFontPage) pageWidth = p.width, pageHeight = p.height;
    }
    const fs::path descriptor = root / kFontDescriptor;
    if (!picgen::writeGameFontDescriptor(descriptor.string(), pageWidth, pageHeight,
                                         fs::path(kFontPage).filename().string())) {
        std::fprintf(stderr, "kpx_picgen: cannot write \"%s\"\n", descriptor.string().c_str());
        return 1;
    }
    if (argc == 5 && !writeSheet(argv[4])) {
        std::fprintf(stderr, "kpx_picgen: cannot write the contact sheet \"%s\"\n", argv[4]);
        return 1;
    }
    std::printf("kpx_picgen: %zu pictures and %s under %s\n", picgen::catalog().size(), kFontDescriptor,
                root.string().c_str());
    return 0;
}
