/*
 * Builds one table of pictures, each row holding a path, a pixel size and a callable that paints
 * it, and hands it out by reference. Building draws nothing: a row's painter runs only when a
 * caller invokes it with a cairo context and a size. Painters that need nothing beyond context and
 * size go in through plain(), while the others get their colours, text or angles from a lambda or
 * from the small factories ahead of the table. The first call of catalog() runs build(), and later
 * calls return the same vector.
 */
#include "Catalog.h"

#include "Painters.h"

namespace picgen {
namespace {

// Short forms for the table.
Painter plain(void (*paint)(cairo_t*, int, int)) { return paint; }

// Turns a colour set and a label into a painter. The colour set is captured by reference, so it
// must outlive the whole catalogue. The table passes the named sets from buttons::, which do. A
// ButtonColors temporary written inside a row would be gone before anything is painted, so a new
// set has to be a named object of static lifetime.
Painter buttonWith(const ButtonColors& colors, std::string text) {
    // Capturing colors through a reference parameter binds to the object the caller named, so the
    // painter stays valid after this function returns. The text is a local parameter, and is
    // therefore copied into the closure.
    return [&colors, text](cairo_t* cr, int w, int h) { button(cr, w, h, colors, text); };
}

// Round counterpart of buttonWith, with the same lifetime rule for colors. Rows that show a symbol
// alone leave the text out and pass an empty string on to roundButton. The video and shop buttons
// add a word, as in roundWith(green, Glyph::Plus, "Shop").
Painter roundWith(const ButtonColors& colors, Glyph glyph, std::string text = "") {
    return [&colors, glyph, text](cairo_t* cr, int w, int h) { roundButton(cr, w, h, colors, glyph, text); };
}

// Ribbon title whose colour falls back to pink when a row gives none, as "Rate Us" and "Gift Box"
// do. An empty text is a valid choice: ribbonBanner then draws the ribbon and stops before its
// caption, which is how title_blank.png is made.
Painter title(std::string text, Color color = rgb(0xff6fa8)) {
    return [text, color](cairo_t* cr, int w, int h) { ribbonBanner(cr, w, h, text, color); };
}

// Caption on its own, drawn for the full size of the picture. Leaving out the style gives a
// default-constructed CaptionStyle, so a change to that struct's defaults alters all the rows that
// name no style, such as "Moves" and "Loading...", but not those using hudCaption.
Painter words(std::string text, CaptionStyle style = {}) {
    return [text, style](cairo_t* cr, int w, int h) { captionPicture(cr, w, h, text, style); };
}

// The box size is passed separately from the picture size, so the two must be kept in step by hand
// in each row: the width has to be the box width times the number of glyphs. Ten digits and one
// extra sign at 42 pixels need 42 * 11 = 462, and two extra signs need 504.
Painter strip(int glyphWidth, int glyphHeight, std::vector<std::string> glyphs, CaptionStyle style) {
    // The capture by value copies the glyph list and the style into the painter, because the
    // parameters end with this call while the painter is run later.
    return [=](cairo_t* cr, int w, int h) { glyphStrip(cr, w, h, glyphWidth, glyphHeight, glyphs, style); };
}

// A special piece's mark for the tutorial's pictures: the line blast's stripe band, turned by each
// angle (degrees) about the centre.
Painter stripesTurned(std::vector<double> angles) {
    return [angles](cairo_t* cr, int w, int h) {
        // The angles are painted one over another on the same surface, so {45, -45} gives a
        // diagonal cross and {0} leaves the band as stripeMark draws it. An empty list would leave
        // the picture clear.
        for (double angle : angles) {
            // Saving and restoring around each turn makes every angle count from the untouched
            // matrix. Without it the turns would add up: after 45, the step of -45 would come back
            // to 0 and give a level band where the second diagonal belongs.
            cairo_save(cr);
            // Cairo applies the latest transform to the drawing first, so these three calls read
            // backwards: the picture's centre moves to the origin, the turn happens there, and the
            // result moves back. On 84 × 84 the point (42, 42) goes to (0, 0) and returns to (42,
            // 42), so the centre stays fixed.
            cairo_translate(cr, w / 2.0, h / 2.0);
            // Cairo expects radians, so 90 becomes about 1.571. With y pointing down, a positive
            // angle turns clockwise on the screen.
            cairo_rotate(cr, angle * 3.14159265358979 / 180);
            cairo_translate(cr, -w / 2.0, -h / 2.0);
            // The mark is always drawn at the unturned size of the picture. At 45 degrees the
            // corners of an 84 pixel square lie about 59 from the centre, past the 42 available
            // sideways, so whatever reaches into them is cut off by the surface.
            stripeMark(cr, w, h);
            cairo_restore(cr);
        }
    };
}

// Shared look of the glyph strips and of the large "Fruit Match" title: only the three colours
// vary from row to row. Fields not set here keep the defaults of CaptionStyle.
CaptionStyle digitStyle(Color top, Color bottom, Color outline) {
    CaptionStyle style;
    style.top = top;
    style.bottom = bottom;
    style.outline = outline;
    // Outline and shadow are fixed sizes, not fractions of the letter height. They are the same
    // for the 36 × 50 digit boxes and the 640 × 220 title, so a change made for one of them shows
    // in the other as well.
    style.outlineWidth = 5;
    style.shadowOffset = 2.5;
    return style;
}

// Captions on the HUD's cream plate: brown letters in a white rim, legible on the light panel.
CaptionStyle hudCaption() {
    // Chosen by name in the rows for the HUD's "Level" and "Score" captions. "Moves" and "Time"
    // have the same picture size but keep the default style, so the two pairs differ in look on
    // purpose of the table and not through this function.
    CaptionStyle style;
    // The lighter brown is at the top and the darker one at the bottom, the same light-from-above
    // order the digit styles use.
    style.top = rgb(0xa0581c);
    style.bottom = rgb(0x6b3410);
    style.outline = rgb(0xffffff);
    style.outlineWidth = 6;
    style.shadowOffset = 0;
    return style;
}

// The position in this list is the digit's box in a strip, so the order must stay 0 to 9. A label
// that counts boxes from '0' finds '7' in box 7, which starts at x = 7 * 42 = 294. The vector is
// filled during static initialisation, so the first call of catalog() has to come after that, for
// example from main.
const std::vector<std::string> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// Appends extra signs after the ten digits. Their order decides which character shows them,
// because box 10 belongs to ':' and box 11 to ';', the two characters that follow '9' in ASCII.
std::vector<std::string> digitsAnd(std::initializer_list<const char*> more) {
    // Works on a copy, so the shared digit list keeps exactly ten entries for the strips that use
    // it directly.
    std::vector<std::string> glyphs = kDigits;
    for (const char* m : more) glyphs.emplace_back(m);
    return glyphs;
}

// Makes the complete list in a single return. The rows pass through an initializer list, whose
// elements are const, so each Picture is copied into the vector together with its painter.
// Whatever a lambda in a row captures must therefore be copyable. The captureless lambdas serve
// painters that take a flag, a colour or a number besides the size.
std::vector<Picture> build() {
    using namespace palette;
    // These short lower-case names stand for button colour sets, while the kGreen, kBlue and
    // similar names used bare in the rows are single colours from palette. Keeping the buttons::
    // names qualified prevents the two groups from clashing, so do not add a using directive for
    // buttons here.
    const auto& green = buttons::kGreen;
    const auto& orange = buttons::kOrange;
    const auto& blue = buttons::kBlue;
    const auto& red = buttons::kRed;
    const auto& pink = buttons::kPink;
    const auto& purple = buttons::kPurple;
    // One painter may serve several rows at different sizes. goldStar, for instance, is used at 44
    // and at 120 pixels, and scales its own 120 unit design to fit. A row that changes the
    // proportions of such a painter stretches its drawing, so keep width to height as the painter
    // expects.
    return {
        // ---- pictures of the animation files (kpx_obj, kpx_grid, kpx_subjoin, kpx_effect) ----
        {"kpx_pic/fx/glow.png", 100, 100, plain(softGlow)},
        {"kpx_pic/fx/ring.png", 120, 120, plain(thinRing)},
        {"kpx_pic/fx/spark.png", 40, 40, plain(sparkle)},
        {"kpx_pic/fx/beam.png", 720, 56, plain(lightBeam)},
        {"kpx_pic/fx/rays.png", 256, 256, plain(lightRays)},
        {"kpx_pic/fx/meteor.png", 48, 48, plain(meteorCore)},

        {"kpx_pic/piece/kpx_hong.png", 76, 76, plain(apple)},
        {"kpx_pic/piece/kpx_huang.png", 76, 76, plain(banana)},
        {"kpx_pic/piece/kpx_lan.png", 76, 76, plain(berryDrop)},
        {"kpx_pic/piece/kpx_lv.png", 76, 76, plain(pear)},
        {"kpx_pic/piece/kpx_zi.png", 76, 76, plain(grapes)},
        {"kpx_pic/piece/kpx_cheng.png", 76, 76, plain(orangeSlice)},
        {"kpx_pic/piece/kpx_hong_burst.png", 120, 120, [](cairo_t* c, int w, int h) { juiceBurst(c, w, h, kRed, 1); }},
        {"kpx_pic/piece/kpx_huang_burst.png", 120, 120, [](cairo_t* c, int w, int h) { juiceBurst(c, w, h, kYellow, 2); }},
        {"kpx_pic/piece/kpx_lan_burst.png", 120, 120, [](cairo_t* c, int w, int h) { juiceBurst(c, w, h, kBlue, 3); }},
        {"kpx_pic/piece/kpx_lv_burst.png", 120, 120, [](cairo_t* c, int w, int h) { juiceBurst(c, w, h, kGreen, 4); }},
        {"kpx_pic/piece/kpx_zi_burst.png", 120, 120, [](cairo_t* c, int w, int h) { juiceBurst(c, w, h, kPurple, 5); }},
        {"kpx_pic/piece/kpx_cheng_burst.png", 120, 120, [](cairo_t* c, int w, int h) { juiceBurst(c, w, h, kOrange, 6); }},
        {"kpx_pic/piece/kpx_caiqiu.png", 76, 76, plain(rainbowBall)},
        {"kpx_pic/piece/kpx_caiqiu_burst.png", 120, 120, plain(rainbowBurst)},
        {"kpx_pic/piece/kpx_crate.png", 76, 76, [](cairo_t* c, int w, int h) { crate(c, w, h, false); }},
        {"kpx_pic/piece/kpx_crate_burst.png", 120, 120, [](cairo_t* c, int w, int h) { splinterBurst(c, w, h, false); }},
        {"kpx_pic/piece/kpx_crate2.png", 76, 76, [](cairo_t* c, int w, int h) { crate(c, w, h, true); }},
        {"kpx_pic/piece/kpx_crate2_burst.png", 120, 120, [](cairo_t* c, int w, int h) { splinterBurst(c, w, h, true); }},
        {"kpx_pic/piece/kpx_seed.png", 76, 76, plain(seed)},
        {"kpx_pic/piece/kpx_seed_burst.png", 120, 120, plain(huskBurst)},
        {"kpx_pic/piece/kpx_sprout.png", 76, 76, plain(sprout)},
        {"kpx_pic/piece/kpx_sprout_burst.png", 120, 120, plain(leafBurst)},

        {"kpx_pic/tile/kpx_jelly.png", 84, 84, [](cairo_t* c, int w, int h) { jelly(c, w, h, false); }},
        {"kpx_pic/tile/kpx_jelly_break.png", 84, 84, [](cairo_t* c, int w, int h) { jellySplash(c, w, h, false); }},
        {"kpx_pic/tile/kpx_jelly2.png", 84, 84, [](cairo_t* c, int w, int h) { jelly(c, w, h, true); }},
        {"kpx_pic/tile/kpx_jelly2_break.png", 84, 84, [](cairo_t* c, int w, int h) { jellySplash(c, w, h, true); }},
        {"kpx_pic/tile/kpx_carpet.png", 84, 84, plain(carpet)},
        {"kpx_pic/tile/kpx_carpet_break.png", 84, 84, plain(carpetScraps)},
        {"kpx_pic/tile/kpx_honey.png", 84, 84, plain(honey)},
        {"kpx_pic/tile/kpx_honey_break.png", 84, 84, plain(honeyDrops)},

        {"kpx_pic/subjoin/kpx_lock.png", 84, 84, plain(lockChains)},
        {"kpx_pic/subjoin/kpx_lock_break.png", 84, 84, plain(brokenChains)},
        {"kpx_pic/subjoin/kpx_net.png", 84, 84, plain(ropeNet)},
        {"kpx_pic/subjoin/kpx_net_break.png", 84, 84, plain(tornNet)},
        {"kpx_pic/subjoin/kpx_ice2.png", 84, 84, [](cairo_t* c, int w, int h) { ice(c, w, h, true); }},
        {"kpx_pic/subjoin/kpx_ice2_break.png", 84, 84, [](cairo_t* c, int w, int h) { iceShards(c, w, h, true); }},
        {"kpx_pic/subjoin/kpx_ice1.png", 84, 84, [](cairo_t* c, int w, int h) { ice(c, w, h, false); }},
        {"kpx_pic/subjoin/kpx_ice1_break.png", 84, 84, [](cairo_t* c, int w, int h) { iceShards(c, w, h, false); }},
        {"kpx_pic/subjoin/kpx_basket.png", 84, 84, plain(basketRim)},
        {"kpx_pic/subjoin/kpx_basket_break.png", 84, 84, plain(wickerBits)},

        {"kpx_pic/skill/stripe.png", 84, 84, plain(stripeMark)},
        {"kpx_pic/skill/bomb.png", 84, 84, plain(bombRing)},
        {"kpx_pic/action/kpx_zhadan.png", 44, 44, plain(smallBomb)},
        {"kpx_pic/action/kpx_zhadan_blast.png", 120, 120, plain(blastCloud)},
        {"kpx_pic/action/kpx_jiashi.png", 96, 96, plain(clockBadge)},

        {"kpx_pic/booster/kpx_chuizi.png", 120, 60, plain(mallet)},
        {"kpx_pic/booster/kpx_chanzi.png", 120, 120, plain(shovel)},
        {"kpx_pic/booster/kpx_daodan.png", 60, 140, plain(missile)},
        {"kpx_pic/booster/kpx_pingzi.png", 100, 140, plain(magicBottle)},

        {"kpx_pic/ui_fx/kpx_complete.png", 480, 140, title("Complete!", kGold)},
        {"kpx_pic/ui_fx/kpx_win_star.png", 120, 120, plain(goldStar)},
        {"kpx_pic/ui_fx/kpx_coin.png", 56, 56, plain(coin)},
        {"kpx_pic/ui_fx/kpx_libaohe.png", 180, 150, plain(giftBox)},
        {"kpx_pic/ui_fx/kpx_libaohe_lid.png", 200, 60, plain(giftLid)},

        // ---- board: cells, frame, booster target highlight, line of line mode ----
        {"UI/kpxPiece/kongbai.png", 84, 84, plain(clearPicture)},
        {"UI/kpxPiece/game_map.png", 84, 84, [](cairo_t* c, int w, int h) { cellBackground(c, w, h, rgb(0xdfe6fd, 0.93)); }},
        {"UI/kpxPiece/game_map2.png", 84, 84, [](cairo_t* c, int w, int h) { cellBackground(c, w, h, rgb(0xc9d4f7, 0.93)); }},
        {"UI/kpxPiece/Piece_C.png", 42, 42, plain(clearPicture)},
        {"UI/kpxPiece/Piece_C_1.png", 42, 42, [](cairo_t* c, int w, int h) { framePiece(c, w, h, Frame::Edge); }},
        {"UI/kpxPiece/Piece_1.png", 42, 42, [](cairo_t* c, int w, int h) { framePiece(c, w, h, Frame::InnerCorner); }},
        {"UI/kpxPiece/Piece_2.png", 42, 42, [](cairo_t* c, int w, int h) { framePiece(c, w, h, Frame::OuterCorner); }},
        {"UI/kpxother/kpx_box_select.png", 60, 60, plain(selectBox)},
        {"UI/xian.png", 80, 20, plain(lineFlow)},

        // ---- booster bar ----
        {"UI/kpxitem/kpx_target_panel.png", 720, 260, plain(boosterBar)},
        {"UI/kpxitem/game_ui_panel_3.png", 132, 132, plain(boosterFrame)},
        {"UI/kpxitem/item_a.png", 100, 100, [](cairo_t* c, int w, int h) { boosterIcon(c, w, h, 1); }},
        {"UI/kpxitem/item_b.png", 100, 100, [](cairo_t* c, int w, int h) { boosterIcon(c, w, h, 2); }},
        {"UI/kpxitem/item_c.png", 100, 100, [](cairo_t* c, int w, int h) { boosterIcon(c, w, h, 3); }},
        {"UI/kpxitem/item_d.png", 100, 100, [](cairo_t* c, int w, int h) { boosterIcon(c, w, h, 4); }},
        {"UI/kpxitem/kpx_item_number.png", 52, 52, plain(countBadge)},
        {"UI/kpxitem/kpx_item_add.png", 52, 52, roundWith(green, Glyph::Plus)},

        // ---- HUD and time bonus ----
        {"UI/kpxgame/kpx_finish.png", 40, 40, roundWith(green, Glyph::Tick)},
        {"UI/kpxgame/kpx_target_panel.png", 640, 320, plain(goalPanel)},
        {"UI/kpxgame/kpx_score.png", 200, 64, words("Score")},
        {"kpx_effect/kpx_jiashipaopao/jiashipaopao.png", 64, 64, plain(timeBubble)},

        // ---- level map and loading layer ----
        {"kpx_LevelPhoto/bg_game.jpg", 720, 1280, plain(gameBackground)},
        {"kpx_LevelPhoto/bg_main.jpg", 720, 1280, plain(welcomeBackground)},
        {"kpx_LevelPhoto/main_fruits.png", 720, 200, plain(welcomeFruits)},
        {"kpx_LevelPhoto/level_star1.png", 44, 44, plain(goldStar)},
        {"kpx_LevelPhoto/level_star2.png", 44, 44, plain(emptyStar)},
        {"kpx_LevelPhoto/level_lock.png", 160, 160, [](cairo_t* c, int w, int h) { levelButton(c, w, h, true); }},
        {"kpx_LevelPhoto/level_unlock.png", 160, 160, [](cairo_t* c, int w, int h) { levelButton(c, w, h, false); }},
        {"UI/kpxother/kpx_loading.png", 320, 80, words("Loading...")},
        {"UI/kpxother/kpx_load_imge.png", 96, 96, plain(spinner)},

        // ---- welcome screen and level map layouts: title, map caption ----
        {"UI/kpxmain/title.png", 640, 220,
         words("Fruit Match", digitStyle(rgb(0xfff36b), rgb(0xff8a1f), rgb(0x8a2a12)))},
        {"UI/kpxmap/caption_levels.png", 260, 70, words("Levels")},

        // ---- coin reward banner ----
        {"UI/kpxcoins_reward/kpx_reward_bottom.png", 320, 110, plain(rewardBanner)},
        {"UI/kpxcoins_reward/kpx_coins.png", 64, 64, plain(coin)},

        // ---- glyph strips of atlas labels: 42 × 60 (36 × 50) boxes from '0' ----
        // ':' shows '/' (score "12:40"), '×' before an amount (":62" → "×62"), ';' '×' and ':' '+'.
        {"UI/kpxfont/font_game&level.png", 42 * 11, 60,
         strip(42, 60, digitsAnd({"/"}), digitStyle(rgb(0xffffff), rgb(0xe6eeff), kInk))},
        {"UI/kpxcoins_reward/kpx_coins_font.png", 42 * 11, 60,
         strip(42, 60, digitsAnd({"\u00d7"}), digitStyle(rgb(0xfff7a8), rgb(0xffbf1f), rgb(0x6e3400)))},
        {"UI/kpxfont/font_buy.png", 42 * 12, 60,
         strip(42, 60, digitsAnd({"+", "\u00d7"}), digitStyle(rgb(0xffffff), rgb(0xffd6f0), rgb(0x6a1a8a)))},
        {"UI/LevelUI/map_level_num.png", 36 * 10, 50,
         strip(36, 50, kDigits, digitStyle(rgb(0xffffff), rgb(0xfff0c8), rgb(0x7a4012)))},
        {"UI/game.png", 512, 256, plain(gameFontPage)},

        // ---- tutorial ----
        {"UI/kpxother/kpx_white_bg.png", 64, 64, plain(whiteSquare)},
        {"UI/kpxTutorial/skip.png", 170, 70, buttonWith(orange, "Skip")},
        {"UI/kpxother/kpx_finger.png", 100, 120, plain(pointingHand)},
        {"UI/kpxTutorial/tutorial_panel.png", 120, 120,
         [](cairo_t* c, int w, int h) { nineSlicePanel(c, w, h, rgb(0xfffbf0), rgb(0xffe9bd), kBrown); }},
        {"UI/kpxTutorial/cover.png", 64, 64, plain(cutoutCover)},
        {"UI/kpxTutorial/arrow.png", 64, 48, [](cairo_t* c, int w, int h) { hintArrow(c, w, h, kGold); }},
        // For the tutorial configuration file: hint panel, picture box and the arrow between boxes.
        {"UI/kpxTutorial/hint_panel.png", 120, 120,
         [](cairo_t* c, int w, int h) { nineSlicePanel(c, w, h, rgb(0xfffbf0), rgb(0xffe9bd), kBrown); }},
        {"UI/kpxTutorial/pic_box.png", 90, 90,
         [](cairo_t* c, int w, int h) { nineSlicePanel(c, w, h, rgb(0xe6f4ff), rgb(0xb8ddfa), rgb(0x2f6fa8)); }},
        {"UI/kpxTutorial/pic_arrow.png", 64, 48, [](cairo_t* c, int w, int h) { hintArrow(c, w, h, kGreen); }},
        // Marks drawn over a fruit in the hint pictures: row blast, column blast, diagonal blast.
        {"UI/kpxTutorial/mark_row.png", 84, 84, stripesTurned({0})},
        {"UI/kpxTutorial/mark_column.png", 84, 84, stripesTurned({90})},
        {"UI/kpxTutorial/mark_diagonal.png", 84, 84, stripesTurned({45, -45})},

        // ---- ready for the screen layouts: HUD ----
        {"UI/kpxgame/game_top_bg.png", 1440, 250, plain(hudTop)},  // wide enough for a 4:3 tablet
        {"UI/kpxgame/game_counter.png", 160, 180, plain(counterPlate)},
        {"UI/kpxgame/game_caption_move.png", 150, 46, words("Moves")},
        {"UI/kpxgame/game_caption_time.png", 150, 46, words("Time")},
        {"UI/kpxgame/game_caption_level.png", 150, 46, words("Level", hudCaption())},
        {"UI/kpxgame/game_caption_score.png", 150, 46, words("Score", hudCaption())},
        {"UI/kpxgame/game_goal_bg.png", 320, 130, plain(plate)},
        {"UI/kpxgame/game_bar_bg.png", 300, 32, plain(barTrack)},
        {"UI/kpxgame/game_bar_fill.png", 300, 32, [](cairo_t* c, int w, int h) { barFill(c, w, h, rgb(0xff5ca8)); }},
        {"UI/kpxgame/game_star_on.png", 44, 44, plain(goldStar)},
        {"UI/kpxgame/game_star_off.png", 44, 44, plain(emptyStar)},
        {"UI/kpxgame/btn_pause.png", 90, 90, roundWith(orange, Glyph::Pause)},

        // ---- ready for the screen layouts: dialogs ----
        {"UI/kpxdialog/dialog_panel.png", 620, 760, plain(dialogPanel)},
        {"UI/kpxdialog/title_blank.png", 460, 100, title("")},
        {"UI/kpxdialog/title_win.png", 460, 100, title("Level Complete", rgb(0x5cc83a))},
        {"UI/kpxdialog/title_lose.png", 460, 100, title("Level Failed", rgb(0x8a7aa8))},
        {"UI/kpxdialog/title_pause.png", 460, 100, title("Paused", rgb(0x3b8cff))},
        {"UI/kpxdialog/title_reborn.png", 460, 100, title("Continue?")},
        {"UI/kpxdialog/title_shop.png", 460, 100, title("Coin Shop", kGold)},
        {"UI/kpxdialog/title_freecoins.png", 460, 100, title("Free Coins", kGold)},
        {"UI/kpxdialog/title_booster.png", 460, 100, title("Booster", rgb(0x9d4fdc))},
        {"UI/kpxdialog/title_rate.png", 460, 100, title("Rate Us")},
        {"UI/kpxdialog/title_gift.png", 460, 100, title("Gift Box")},
        {"UI/kpxdialog/btn_close.png", 84, 84, roundWith(red, Glyph::Close)},
        {"UI/kpxdialog/btn_green.png", 300, 100, buttonWith(green, "")},
        {"UI/kpxdialog/btn_orange.png", 300, 100, buttonWith(orange, "")},
        {"UI/kpxdialog/btn_blue.png", 300, 100, buttonWith(blue, "")},
        {"UI/kpxdialog/btn_play.png", 360, 120, buttonWith(green, "Play")},
        {"UI/kpxdialog/btn_next.png", 300, 100, buttonWith(green, "Next")},
        {"UI/kpxdialog/btn_menu.png", 300, 100, buttonWith(blue, "Menu")},
        {"UI/kpxdialog/btn_retry.png", 300, 100, buttonWith(orange, "Retry")},
        {"UI/kpxdialog/btn_resume.png", 300, 100, buttonWith(green, "Resume")},
        {"UI/kpxdialog/btn_restart.png", 300, 100, buttonWith(orange, "Restart")},
        {"UI/kpxdialog/btn_buy.png", 300, 100, buttonWith(green, "Buy")},
        {"UI/kpxdialog/btn_free.png", 300, 100, buttonWith(purple, "Free")},
        {"UI/kpxdialog/btn_rate.png", 300, 100, buttonWith(green, "Rate")},
        {"UI/kpxdialog/btn_later.png", 300, 100, buttonWith(blue, "Later")},
        {"UI/kpxdialog/btn_ok.png", 300, 100, buttonWith(green, "OK")},
        {"UI/kpxdialog/btn_price_0.99.png", 220, 84, buttonWith(green, "$0.99")},
        {"UI/kpxdialog/btn_price_4.99.png", 220, 84, buttonWith(green, "$4.99")},
        {"UI/kpxdialog/btn_price_9.99.png", 220, 84, buttonWith(green, "$9.99")},
        {"UI/kpxdialog/btn_price_19.99.png", 220, 84, buttonWith(green, "$19.99")},
        {"UI/kpxdialog/btn_price_49.99.png", 220, 84, buttonWith(green, "$49.99")},
        {"UI/kpxdialog/btn_like.png", 110, 110, roundWith(pink, Glyph::Heart)},
        {"UI/kpxdialog/btn_share.png", 110, 110, roundWith(blue, Glyph::Share)},
        {"UI/kpxdialog/btn_back.png", 90, 90, roundWith(orange, Glyph::Back)},
        {"UI/kpxdialog/btn_video.png", 110, 110, roundWith(purple, Glyph::Play, "Free")},
        {"UI/kpxdialog/check_sound.png", 100, 100, roundWith(blue, Glyph::Speaker)},
        {"UI/kpxdialog/check_music.png", 100, 100, roundWith(blue, Glyph::Note)},
        {"UI/kpxdialog/check_off.png", 100, 100, plain(offMark)},
        {"UI/kpxdialog/slider_bar.png", 300, 30, plain(barTrack)},
        {"UI/kpxdialog/slider_fill.png", 300, 30, [](cairo_t* c, int w, int h) { barFill(c, w, h, kGreen); }},
        {"UI/kpxdialog/slider_ball.png", 50, 50, plain(sliderBall)},
        {"UI/kpxdialog/caption_music.png", 160, 46, words("Music")},
        {"UI/kpxdialog/caption_sound.png", 160, 46, words("Sound")},
        {"UI/kpxdialog/caption_moves3.png", 300, 60, words("+3 Moves")},
        {"UI/kpxdialog/caption_time5.png", 300, 60, words("+5 Seconds")},
        {"UI/kpxdialog/score_plate.png", 360, 90, plain(plate)},
        {"UI/kpxdialog/coin_plate.png", 220, 70, plain(coinPlate)},
        {"UI/kpxdialog/rate_stars.png", 400, 90, plain(starRow)},
        {"UI/kpxdialog/item_plate.png", 200, 200, plain(boosterFrame)},
        {"UI/kpxdialog/desc_plate.png", 560, 100, plain(plate)},

        // ---- result screens, pause screen and rating prompt ----
        {"UI/kpxdialog/star_slot.png", 120, 120, plain(emptyStar)},
        {"UI/kpxdialog/star_gold.png", 120, 120, plain(goldStar)},
        {"UI/kpxdialog/win_rays.png", 440, 440, plain(lightRays)},
        {"UI/kpxdialog/rate_caption_win.png", 540, 60, words("Enjoying the game? Rate us!")},
        {"UI/kpxdialog/rate_caption_continue.png", 540, 60, words("Rate us for a free continue!")},

        // ---- free coins and gift box ----
        {"UI/kpxdialog/btn_watch.png", 300, 100, buttonWith(purple, "Watch Video")},
        {"UI/kpxdialog/btn_shop.png", 110, 110, roundWith(green, Glyph::Plus, "Shop")},
        {"UI/kpxdialog/btn_offers.png", 300, 100, buttonWith(orange, "Offers")},
        {"UI/kpxdialog/caption_freecoins.png", 540, 60, words("Watch a video for free coins!")},
        {"UI/kpxdialog/caption_gift.png", 540, 60, words("Tap the box to open your gift!")},
    };
}

}  // namespace

// Gives callers the shared table without copying it. The reference stays good until static objects
// are destroyed at program exit, and being const it keeps callers from altering rows that others
// read.
const std::vector<Picture>& catalog() {
    // A function-local static is built when control first reaches it, and the language guarantees
    // a single build even if several threads arrive together. Should build() throw, the static
    // remains unset and the next call tries again.
    static const std::vector<Picture> pictures = build();
    return pictures;
}

}  // namespace picgen
