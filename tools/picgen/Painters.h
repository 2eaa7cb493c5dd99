#pragma once
// Every painter of the catalog. A painter draws one picture into the w × h box of the context's
// current transform (so a painter can also be reused, scaled, inside another picture), except the
// per-pixel ones marked "standalone", which fill the whole surface and ignore transforms.
//
// Sections: palette · pieces · board · effects and boosters · interface · backgrounds · glyphs.

#include <cairo.h>

#include <string>
#include <vector>

#include "Canvas.h"

namespace picgen {

// ---- palette ------------------------------------------------------------------------------------

// The colours the whole game shares (fruit colours match the score colours of the piece table).
namespace palette {
const Color kRed = rgb(0xe8383d);
const Color kYellow = rgb(0xffd23a);
const Color kBlue = rgb(0x3b8cff);
const Color kGreen = rgb(0x6cc63f);
const Color kPurple = rgb(0x9d4fdc);
const Color kOrange = rgb(0xff9322);
const Color kWood = rgb(0xc98a4b);
const Color kWoodDark = rgb(0x8b5a2b);
const Color kCream = rgb(0xfff6e0);
const Color kBrown = rgb(0x9a5a25);   // outlines of panels and captions
const Color kInk = rgb(0x3a2358);     // outlines of digits
const Color kGold = rgb(0xffc83a);
const Color kSteel = rgb(0x9aa7b4);
const Color kLeaf = rgb(0x4caf3b);
const Color kStem = rgb(0x7a4a22);
const Color kSkin = rgb(0xffd9b8);
}  // namespace palette

// ---- pieces (Pieces.cpp) ------------------------------------------------------------------------

void apple(cairo_t* cr, int w, int h);
void banana(cairo_t* cr, int w, int h);
void berryDrop(cairo_t* cr, int w, int h);
void pear(cairo_t* cr, int w, int h);
void grapes(cairo_t* cr, int w, int h);
void orangeSlice(cairo_t* cr, int w, int h);
void rainbowBall(cairo_t* cr, int w, int h);
void crate(cairo_t* cr, int w, int h, bool banded);
void seed(cairo_t* cr, int w, int h);
void sprout(cairo_t* cr, int w, int h);

// Rings of bits thrown out when a piece breaks.
void juiceBurst(cairo_t* cr, int w, int h, Color color, unsigned seed);
void rainbowBurst(cairo_t* cr, int w, int h);
void splinterBurst(cairo_t* cr, int w, int h, bool withBands);
void huskBurst(cairo_t* cr, int w, int h);
void leafBurst(cairo_t* cr, int w, int h);

// ---- board (Board.cpp) --------------------------------------------------------------------------

void cellBackground(cairo_t* cr, int w, int h, Color color);
void clearPicture(cairo_t* cr, int w, int h);
// Frame pieces, one quarter cell each; the band lies along the picture's top edge (edge), along
// its top and left edges (inner corner of a hole) or around its top left corner (outer corner).
// Standalone.
enum class Frame { Edge, InnerCorner, OuterCorner };
// Every piece shades a pixel by its distance from the cells' edge alone (across the band, or
// round the corner), so pieces that touch agree along the line where they meet.
void framePiece(cairo_t* cr, int w, int h, Frame kind);

void jelly(cairo_t* cr, int w, int h, bool thick);
void jellySplash(cairo_t* cr, int w, int h, bool thick);
void carpet(cairo_t* cr, int w, int h);
void carpetScraps(cairo_t* cr, int w, int h);
void honey(cairo_t* cr, int w, int h);
void honeyDrops(cairo_t* cr, int w, int h);
void lockChains(cairo_t* cr, int w, int h);
void brokenChains(cairo_t* cr, int w, int h);
void ropeNet(cairo_t* cr, int w, int h);
void tornNet(cairo_t* cr, int w, int h);
void ice(cairo_t* cr, int w, int h, bool thick);
void iceShards(cairo_t* cr, int w, int h, bool thick);
void basketRim(cairo_t* cr, int w, int h);
void wickerBits(cairo_t* cr, int w, int h);

// A padlock centred on (cx, cy), 30 × 33 pixels at scale 1.
void padlock(cairo_t* cr, double cx, double cy, double scale);

void stripeMark(cairo_t* cr, int w, int h);
void bombRing(cairo_t* cr, int w, int h);
void smallBomb(cairo_t* cr, int w, int h);
void blastCloud(cairo_t* cr, int w, int h);
void clockBadge(cairo_t* cr, int w, int h);
void selectBox(cairo_t* cr, int w, int h);
void lineFlow(cairo_t* cr, int w, int h);

// ---- effects and boosters (Effects.cpp) ---------------------------------------------------------

void softGlow(cairo_t* cr, int w, int h);   // standalone
void thinRing(cairo_t* cr, int w, int h);   // standalone
void sparkle(cairo_t* cr, int w, int h);
void lightBeam(cairo_t* cr, int w, int h);  // standalone
void lightRays(cairo_t* cr, int w, int h);  // standalone
void meteorCore(cairo_t* cr, int w, int h);

void mallet(cairo_t* cr, int w, int h);
void shovel(cairo_t* cr, int w, int h);
void missile(cairo_t* cr, int w, int h);
void magicBottle(cairo_t* cr, int w, int h);
// The booster pictures turned to fit a square icon box, kind 1 to 4 (hammer, shovel, missile, bottle).
void boosterIcon(cairo_t* cr, int w, int h, int kind);

void ribbonBanner(cairo_t* cr, int w, int h, const std::string& text, Color color);
void goldStar(cairo_t* cr, int w, int h);
void emptyStar(cairo_t* cr, int w, int h);
void coin(cairo_t* cr, int w, int h);
void giftBox(cairo_t* cr, int w, int h);
void giftLid(cairo_t* cr, int w, int h);
void timeBubble(cairo_t* cr, int w, int h);

// ---- interface (Interface.cpp) ------------------------------------------------------------------

struct ButtonColors {
    Color top, bottom, lip, outline, text;
};
namespace buttons {
extern const ButtonColors kGreen, kOrange, kBlue, kRed, kPink, kPurple;
}

// A rounded glossy button; an empty caption leaves the face plain.
void button(cairo_t* cr, int w, int h, const ButtonColors& colors, const std::string& caption);
enum class Glyph { None, Close, Pause, Plus, Tick, Speaker, Note, Heart, Share, Back, Play, Cross };
// A round glossy button carrying a glyph (and an optional small caption under it).
void roundButton(cairo_t* cr, int w, int h, const ButtonColors& colors, Glyph glyph, const std::string& caption = "");
// A caption alone on a transparent picture.
void captionPicture(cairo_t* cr, int w, int h, const std::string& text, const CaptionStyle& style);

void dialogPanel(cairo_t* cr, int w, int h);
void nineSlicePanel(cairo_t* cr, int w, int h, Color fillTop, Color fillBottom, Color outline);
void boosterBar(cairo_t* cr, int w, int h);
void boosterFrame(cairo_t* cr, int w, int h);
void countBadge(cairo_t* cr, int w, int h);
void goalPanel(cairo_t* cr, int w, int h);
void levelButton(cairo_t* cr, int w, int h, bool locked);
void spinner(cairo_t* cr, int w, int h);
void rewardBanner(cairo_t* cr, int w, int h);
void whiteSquare(cairo_t* cr, int w, int h);
void cutoutCover(cairo_t* cr, int w, int h);
void pointingHand(cairo_t* cr, int w, int h);
void hintArrow(cairo_t* cr, int w, int h, Color color);
void hudTop(cairo_t* cr, int w, int h);
void counterPlate(cairo_t* cr, int w, int h);
void plate(cairo_t* cr, int w, int h);
void barTrack(cairo_t* cr, int w, int h);
void barFill(cairo_t* cr, int w, int h, Color color);
void sliderBall(cairo_t* cr, int w, int h);
void offMark(cairo_t* cr, int w, int h);
void coinPlate(cairo_t* cr, int w, int h);
void starRow(cairo_t* cr, int w, int h);

// ---- backgrounds (Backgrounds.cpp) ---------------------------------------------------------------

void gameBackground(cairo_t* cr, int w, int h);
void welcomeBackground(cairo_t* cr, int w, int h);
void welcomeFruits(cairo_t* cr, int w, int h);

// ---- glyphs (Glyphs.cpp) -------------------------------------------------------------------------

// One row of equal glyph boxes, `glyphs[i]` drawn in box i (a glyph may show another character
// than the one it stands for, as ':' showing '/'). Digits share one baseline.
void glyphStrip(cairo_t* cr, int w, int h, int glyphWidth, int glyphHeight, const std::vector<std::string>& glyphs,
                const CaptionStyle& style);
// The page of the bitmap font "UI/game.fnt" and its descriptor, laid out together.
void gameFontPage(cairo_t* cr, int w, int h);
bool writeGameFontDescriptor(const std::string& path, int pageWidth, int pageHeight, const std::string& pageFile);

}  // namespace picgen
